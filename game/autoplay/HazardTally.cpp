/*
 * Counts hazard events by comparing one frame with the last, and supplies the bot's steering with
 * pickups and obstacles. Poll must run once a frame: coins are counted by presence, so a second
 * call would count them twice, and a knockdown that falls between two calls is missed. The maps
 * hold the state from the last call, _counts the totals since Reset, and _run carries on across
 * resets. The steering helpers use none of this state and work from the world or list they are
 * given.
 */
#include "game/autoplay/HazardTally.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "game/hazards/HazardComponents.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/SceneView.h"

namespace Modules::Autoplay {

using namespace Engine::Ecs;
using Modules::ViewHub::SceneView;

HazardCounts& HazardCounts::operator+=(const HazardCounts& o) {
  PlayerKnockdowns += o.PlayerKnockdowns;
  RivalKnockdowns += o.RivalKnockdowns;
  BoostsTaken += o.BoostsTaken;
  PlayerBoosts += o.PlayerBoosts;
  Coins += o.Coins;
  PlatformsFell += o.PlatformsFell;
  return *this;
}

// The remembered states go along with the counts, so a knockdown or boost still under way counts
// as new at the next Poll.
void HazardTally::Reset() {
  _counts = {};
  _knocked.clear();
  _boostLeft.clear();
  _trembling.clear();
}

void HazardTally::Poll(World& world) {
  const HazardCounts before = _counts;
  auto& characters = world.GetFilter<Inc<Character>>();
  std::map<uint64_t, bool> knocked;
  std::map<uint64_t, float> boostLeft;
  for (int i : characters.Iterate()) {
    const Entity e = characters.GetEntity(i);
    const uint64_t key = Key(e);
    const bool player = e.Has<Player>();
    // A knockdown lasts several frames; a new one is one that was not there before.
    const bool down = e.Has<Knockdown>();
    // A missing entry reads as false, so a character first seen while down counts as a new
    // knockdown.
    if (down && !_knocked[key]) ++(player ? _counts.PlayerKnockdowns : _counts.RivalKnockdowns);
    knocked[key] = down;
    // A boost taken sets the time left back up to its full length.
    const float left = e.Has<Boosted>() ? e.Get<Boosted>().Timer : 0.0f;
    auto previous = _boostLeft.find(key);
    // Only a rise in the time left counts: 1.2 to 1.1 is ignored, 1.1 to 3.0 is a boost taken. The
    // small margin keeps rounding noise out.
    if (left > (previous == _boostLeft.end() ? 0.0f : previous->second) + 1e-3f) {
      ++_counts.BoostsTaken;
      if (player) ++_counts.PlayerBoosts;
    }
    boostLeft[key] = left;
  }
  // Replacing the maps instead of updating them drops entities that no longer exist.
  _knocked = std::move(knocked);
  _boostLeft = std::move(boostLeft);

  // Landed coins wait one frame for the counter, so each is seen here exactly once.
  _counts.Coins += world.GetFilter<Inc<CoinCollectedTag>>().Count();

  auto& platforms = world.GetFilter<Inc<Platform>>();
  std::map<uint64_t, bool> trembling;
  for (int i : platforms.Iterate()) {
    const uint64_t key = Key(platforms.GetEntity(i));
    const bool now = platforms.Get1(i).Tremor;
    // The end of a tremor is the fall.
    if (!now && _trembling[key]) ++_counts.PlatformsFell;
    trembling[key] = now;
  }
  _trembling = std::move(trembling);

  // _run gets just what this call added, as the difference from the copy made at the start; adding
  // _counts itself would count earlier events again.
  HazardCounts added = _counts;
  added.PlayerKnockdowns -= before.PlayerKnockdowns;
  added.RivalKnockdowns -= before.RivalKnockdowns;
  added.BoostsTaken -= before.BoostsTaken;
  added.PlayerBoosts -= before.PlayerBoosts;
  added.Coins -= before.Coins;
  added.PlatformsFell -= before.PlatformsFell;
  _run += added;
}

std::vector<Engine::Vec3> HazardTally::Pickups(World& world) {
  std::vector<Engine::Vec3> out;
  auto& boosts = world.GetFilter<Inc<Boost, SceneView>>();
  for (int i : boosts.Iterate()) {
    const Engine::SceneObject* object = boosts.Get2(i).SceneObject.Get();
    const Engine::SceneObject* model = boosts.Get1(i).Renderer.Get();
    // A boost whose model is hidden is passed over even if its object is still active.
    if (object == nullptr || !object->ActiveInHierarchy() || model == nullptr || !model->ActiveInHierarchy()) continue;
    out.push_back(object->GetTransform().Position());
  }
  auto& coins = world.GetFilter<Inc<Collectable, SceneView>>();
  for (int i : coins.Iterate()) {
    const Engine::SceneObject* object = coins.Get2(i).SceneObject.Get();
    if (object != nullptr && object->ActiveInHierarchy()) out.push_back(object->GetTransform().Position());
  }
  return out;
}

std::vector<HazardTally::Obstacle> HazardTally::Obstacles(World& world) {
  std::vector<Obstacle> out;
  auto& geysers = world.GetFilter<Inc<Geyser, SceneView>>();
  for (int i : geysers.Iterate()) {
    if (geysers.Get1(i).Work && geysers.Get2(i).Transform != nullptr)
      out.push_back({geysers.Get2(i).Transform->Position(), GeyserRadius});
  }
  auto& platforms = world.GetFilter<Inc<Platform, SceneView>>();
  for (int i : platforms.Iterate()) {
    const Platform& platform = platforms.Get1(i);
    const Engine::Animator* animator = platform.Animator.Get();
    const bool down = animator != nullptr && animator->IsInState("Fall");
    // The animator state keeps a platform listed while it is down, after its tremor flag has gone
    // off.
    if ((platform.Tremor || down) && platforms.Get2(i).Transform != nullptr)
      out.push_back({platforms.Get2(i).Transform->Position(), PlatformRadius});
  }
  return out;
}

Engine::Vec3 HazardTally::AroundObstacles(const Engine::Vec3& from, const Engine::Vec3& target,
                                          const std::vector<Obstacle>& obstacles) {
  Engine::Vec3 d = target - from;
  d.y = 0.0f;
  const float length = Engine::Math::Magnitude(d);
  // This also keeps the division below away from a zero length.
  if (length < 0.1f) return target;
  const Engine::Vec3 u = d / length;
  const Obstacle* first = nullptr;
  // Starting at the full length leaves out obstacles level with or beyond the target. Each hit
  // then lowers the limit, so the nearest one wins.
  float firstAlong = length;
  float firstSide = 0.0f;
  for (const Obstacle& o : obstacles) {
    Engine::Vec3 c = o.Center - from;
    c.y = 0.0f;
    const float along = Engine::Math::Dot(c, u);
    // Already inside one: run on and out of it rather than back across it. And
    // a target inside one is worth going in for.
    if (Engine::Math::Magnitude(c) < o.Radius * 0.8f) continue;
    Engine::Vec3 t = o.Center - target;
    t.y = 0.0f;
    if (Engine::Math::Magnitude(t) < o.Radius) continue;
    if (along <= 0.0f || along >= firstAlong) continue;
    const float side = u.x * c.z - u.z * c.x;  // >0: the obstacle lies to the left of the way
    if (std::abs(side) >= o.Radius) continue;
    first = &o;
    firstAlong = along;
    firstSide = side;
  }
  if (first == nullptr) return target;
  // Pass it on the side the way already leans to.
  const Engine::Vec3 left(-u.z, 0.0f, u.x);
  // Going from (0,0,0) to (0,0,10) with an obstacle of radius 1 at (0.5,0,5), side is -0.5, so the
  // obstacle lies to the right and away is 1. Left is (-1,0,0), which gives the waypoint
  // (-1.1,0,5), 0.6 clear of the edge. A side of exactly 0 also passes on the left.
  const float away = firstSide > 0.0f ? -1.0f : 1.0f;
  return first->Center + left * (away * (first->Radius + 0.6f));
}

}  // namespace Modules::Autoplay
