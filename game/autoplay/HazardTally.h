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
