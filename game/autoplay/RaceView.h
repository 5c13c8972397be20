// Read-only questions about the running race that the autoplay bot and the run
// recorder ask between frames: the current state, the player, planks, stairs.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ecs/World.h"

#include "engine/scene/Handles.h"

namespace Engine {
class Scene;
}

namespace Modules::Root::ECS {
class EcsStartup;
}

namespace Modules::Autoplay {

enum class RaceState { None, NextLevel, GamePlay, EndGame, RoundCompleted, RoundFailed, Restart };

// Finds the game scene's world, remembering where it was: a scene walk every frame
// would cost more than the bot's whole turn.
class WorldFinder {
 public:
  Engine::Ecs::World* Find(Engine::Scene& scene);

 private:
  Engine::ComponentHandle<Root::ECS::EcsStartup> _startup;
};

class RaceView {
 public:
  // The game scene's world, or null while no world runs (start scene, loading).
  static Engine::Ecs::World* FindWorld(Engine::Scene& scene);

  explicit RaceView(Engine::Ecs::World& world) : _world(world) {}

  // The most recently created state entity's kind, and that entity.
  RaceState State() const;
  Engine::Ecs::Entity StateEntity() const;

  struct Runner {
    Engine::Vec3 Position{0.0f};
    int Id = -1;
    int Carried = 0;
  };
  std::optional<Runner> Player() const;
  // Centre of the drop-off zone of competitor `id`'s staircase, and its steps.
  std::optional<Engine::Vec3> StairsCenter(int id) const;
  int StairsPlanks(int id) const;
  // Free planks that can be picked up now.
  std::vector<Engine::Vec3> FreePlanks() const;
  // The level's plank target.
  int Target() const;
  // The winner's competitor id once a staircase reached the target, else -1.
  int Winner() const;
  // The address of a level that could not be loaded and is waiting to be skipped.
  std::optional<std::string> FailedLevel() const;

 private:
  std::pair<RaceState, Engine::Ecs::Entity> Current() const;

  Engine::Ecs::World& _world;
};

}  // namespace Modules::Autoplay
