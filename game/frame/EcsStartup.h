// The game scene's driver of the frame loop: owns the World and the root group
// built from the listed systems providers, runs it once per frame, and rebuilds
// everything afresh each time it is enabled.
#pragma once

#include <memory>
#include <vector>

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/AssetOrComponentRef.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Modules::Root::ECS {

class ISystemsProvider;

class EcsStartup : public Engine::SceneComponent {
 public:
  ~EcsStartup() override;

  static void Describe(Engine::FieldList<EcsStartup>& f);

  // Null while stopped.
  Engine::Ecs::World* GetWorld() const { return _world.get(); }
  Engine::Ecs::SystemGroup* Systems() const { return _systems.get(); }
  bool IsRunning() const { return _systems != nullptr; }

  // The providers list, in order; settable from code before the component wakes.
  std::vector<Engine::AssetOrComponentRef>& SystemProviders() { return _systemProviders; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void StartWorld();
  void StopWorld();
  static ISystemsProvider* AsProvider(const Engine::AssetOrComponentRef& entry);

  std::vector<Engine::AssetOrComponentRef> _systemProviders;
  // Declared before the groups: destroyed after them.
  std::unique_ptr<Engine::Ecs::World> _world;
  std::unique_ptr<Engine::Ecs::SystemGroup> _systems;
};

}  // namespace Modules::Root::ECS
