// Restocks the level: once free planks run low, a spawner reveals the hidden
// planks of its stock one by one, each at a random free spot near its own place.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/SceneView.h"

namespace Engine {
class PhysicsWorld;
}

class PlankSpawnerSystem final : public Engine::Ecs::IRunSystem {
 public:
  // Half size of the box that must be clear of planks and walls at a reveal spot.
  static constexpr Engine::Vec3 ClearanceHalfExtents{0.7f, 1.0f, 0.7f};

  PlankSpawnerSystem() = default;
  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  int CountFreePlanks();
  // The layers a reveal spot must keep clear of; read once from the physics
  // world's layer names, which are only known once a level is there.
  uint32_t BlockingMask(Engine::PhysicsWorld& physics);

  std::optional<uint32_t> _blockingMask;
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PlankSpawner, SceneView>> _spawners{this, "_spawners"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Plank, SceneView>> _planks{this, "_planks"};
};
