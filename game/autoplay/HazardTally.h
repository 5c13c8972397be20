// What the hazards and pickups did in a round, read from the game's world
// between frames for the --report summary: knockdowns of the player and of the
// rivals, boosts taken, coins the player collected and platforms that fell.
// Also the pickups lying about, for the bot's detours.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ecs/World.h"

namespace Modules::Autoplay {

struct HazardCounts {
  int PlayerKnockdowns = 0;
  int RivalKnockdowns = 0;
  int BoostsTaken = 0;
  int PlayerBoosts = 0;
  int Coins = 0;  // the player's coins that reached the counter
  int PlatformsFell = 0;

  HazardCounts& operator+=(const HazardCounts& o);
};

class HazardTally {
 public:
  // Once per frame, between frames.
  void Poll(Engine::Ecs::World& world);
  // Starts a new round's counts.
  void Reset();
  const HazardCounts& Counts() const { return _counts; }
  // Everything since the run began, rounds and the moments between them alike.
  const HazardCounts& RunCounts() const { return _run; }

  // Visible boosts and untaken coins: where they are.
  static std::vector<Engine::Vec3> Pickups(Engine::Ecs::World& world);

  // Round places to run around: working geysers (they hold a runner that keeps
  // steering) and platforms that tremble or are down.
  static constexpr float GeyserRadius = 2.0f;
  static constexpr float PlatformRadius = 2.2f;
  struct Obstacle {
    Engine::Vec3 Center{0.0f};
    float Radius = 0.0f;
  };
  static std::vector<Obstacle> Obstacles(Engine::Ecs::World& world);
  // Where to head for on the way from `from` to `target`: the target itself, or
  // a point beside the first obstacle that lies across the straight way.
  static Engine::Vec3 AroundObstacles(const Engine::Vec3& from, const Engine::Vec3& target,
                                      const std::vector<Obstacle>& obstacles);

 private:
  static uint64_t Key(const Engine::Ecs::Entity& e) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(e.Id)) << 16) | e.Gen;
  }

  HazardCounts _counts;
  HazardCounts _run;
  std::map<uint64_t, bool> _knocked;     // character -> carried Knockdown at the last poll
  std::map<uint64_t, float> _boostLeft;  // character -> boost time left at the last poll
  std::map<uint64_t, bool> _trembling;   // platform -> trembling at the last poll
};

}  // namespace Modules::Autoplay
