// A world and a scene for the race HUD tests, with the shipped HUD prefabs and
// the services and settings the HUD systems take.
#pragma once

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/Prefab.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/game_flow/GameStates.h"
#include "game/hud/HudTypes.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

namespace Tests {

class HudRig {
 public:
  HudRig() {
    // Registration and the content root are process-wide, so the first rig sets them up and later
    // rigs in the same test program reuse them.
    static bool installed = false;
    if (!installed) {
      Engine::RegisterEngineTypes();
      Modules::RegisterHudTypes();
      Engine::InstallContentAssets(std::make_shared<const Engine::ContentRoot>(Engine::ContentRoot::DefaultFolder()));
      installed = true;
    }
    Progression = std::make_shared<Modules::LevelSpawner::LevelProgressionInfo>();
    // Tests add their systems to this group and call Init themselves, because which systems run
    // differs from test to test.
    Group = std::make_unique<Engine::Ecs::SystemGroup>(World, "Hud");
    // The group and the rig share this object, so a test that writes Progression->CurrentLevel
    // changes what the systems read on their next run.
    Group->AddService(Progression);
  }
  ~HudRig() {
    // The group was built on the world, so it must go before Destroy takes that world down.
    Group.reset();
    World.Destroy();
  }

  // One of the shipped HUD widgets, as a screen would make it.
  Engine::SceneObject& Widget(const std::string& prefab) {
    auto asset = Engine::Assets().Load<Engine::Prefab>(prefab);
    RM_ASSERT(asset != nullptr, "the HUD prefab " + prefab + " did not load");
    return asset->Instantiate(Objects);
  }

  Engine::Ecs::Entity Bind(Engine::SceneObject& object) {
    Engine::Ecs::Entity e = World.NewEntity();
    // Filling in the SceneView is what ties the entity to its object; systems that filter on that
    // component reach the transform through it.
    auto& view = e.Get<Modules::ViewHub::SceneView>();
    view.SceneObject = &object;
    view.Transform = &object.GetTransform();
    return e;
  }
  Engine::Ecs::Entity AddObject(const std::string& name, const Engine::Vec3& at, bool active = true) {
    Engine::SceneObject& o = Objects.CreateObject(name, nullptr, active);
    o.GetTransform().SetPosition(at);
    return Bind(o);
  }

  template <class State>
  void EnterState() {
    // Destroying the last state entity first keeps two states from being active together. On the
    // first call _state is still a default entity, so nothing is destroyed.
    if (_state.IsAlive()) _state.Destroy();
    _state = Modules::EventGroup::StateFactory::CreateState<State>(World);
  }

  Engine::Scene Objects;
  Engine::Ecs::World World;
  std::shared_ptr<Modules::LevelSpawner::LevelProgressionInfo> Progression;
  std::unique_ptr<Engine::Ecs::SystemGroup> Group;

 private:
  Engine::Ecs::Entity _state;
};

}  // namespace Tests
