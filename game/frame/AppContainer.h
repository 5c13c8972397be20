// The application container: the end of every container chain. It lives on the
// start scene's root object and survives scene loads, so its services last for
// the whole run.
#pragma once

#include "game/frame/MonoContainer.h"

namespace Modules::Root::ContainerComponentModel {

class AppContainer : public MonoContainer {
 public:
  ~AppContainer() override;
  // Null when no application container has installed (the game scene was
  // started on its own) or after it is gone.
  static AppContainer* Instance() { return _instance; }

  // Stores itself as the application container and keeps its object across scene
  // loads, then installs like any MonoContainer.
  void Install() override;
  static void Describe(Engine::FieldList<AppContainer>& f);

 protected:
  void OnDestroy() override;
  // The parent is the editor-set container, normally none.
  std::unique_ptr<Container> CreateContainer() override;

 private:
  static inline AppContainer* _instance = nullptr;
};

}  // namespace Modules::Root::ContainerComponentModel
