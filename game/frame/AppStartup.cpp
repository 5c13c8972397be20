// Loads the game scene shortly after the start scene has installed everything.
#include "game/frame/AppStartup.h"

#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Modules::Root {

void AppStartup::Install(ContainerComponentModel::IContainer&) {}

void AppStartup::Start() {
  _loadStarted = false;
  InitCallback();
}

void AppStartup::InitCallback() {
  if (_loadStarted) return;
  Engine::Invoke(*this, &AppStartup::LoadGame, LoadDelaySeconds);
  // Set when the load is scheduled, not when it happens, so LoadStarted() is already true during
  // the 0.89 second delay.
  _loadStarted = true;
}

void AppStartup::LoadGame() {
  Engine::SceneManager* manager = GetScene().Manager();
  // Without a manager the load is given up: _loadStarted stays true, so another InitCallback does
  // not schedule a new try.
  if (manager == nullptr) {
    Engine::Log::Error("<color=darkblue>AppStartup:</color> no scene manager to load the game scene");
    return;
  }
  manager->LoadScene(GameSceneIndex);
}

void AppStartup::Describe(Engine::FieldList<AppStartup>&) {}

}  // namespace Modules::Root
