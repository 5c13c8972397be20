// The start scene's start-up: once everything of the start scene is created and
// the application container is installed, it loads the game scene a little later.
#pragma once

#include "engine/scene/Fields.h"
#include "game/frame/AMonoInstaller.h"

namespace Modules::Root {

class AppStartup : public ContainerComponentModel::AMonoInstaller {
 public:
  static constexpr double LoadDelaySeconds = 0.89;
  static constexpr int GameSceneIndex = 1;

  // Binds nothing.
  void Install(ContainerComponentModel::IContainer& container) override;
  // Schedules LoadGame once; later calls do nothing.
  void InitCallback();
  // Loads the game scene in place of the start scene.
  void LoadGame();
  bool LoadStarted() const { return _loadStarted; }

  static void Describe(Engine::FieldList<AppStartup>& f);

 protected:
  void Start() override;

 private:
  bool _loadStarted = false;
};

}  // namespace Modules::Root
