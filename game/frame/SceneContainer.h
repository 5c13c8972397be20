// A scene's own container: scene containers without a custom parent ask it, and
// it asks the application container.
#pragma once

#include "game/frame/MonoContainer.h"

namespace Modules::Root::ContainerComponentModel {

class SceneContainer : public MonoContainer {
 public:
  ~SceneContainer() override;
  // The scene container that installed last; null when it is gone.
  static SceneContainer* Instance() { return _instance; }

  void Install() override;
  static void Describe(Engine::FieldList<SceneContainer>& f);

 protected:
  void OnDestroy() override;
  std::unique_ptr<Container> CreateContainer() override;

 private:
  static inline SceneContainer* _instance = nullptr;
};

}  // namespace Modules::Root::ContainerComponentModel
