// The report's hazard counts, read between frames as the recorder reads them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ecs/World.h"
#include "game/autoplay/HazardTally.h"
#include "game/hazards/HazardComponents.h"
#include "game/race/RaceComponents.h"

namespace Modules::Autoplay {
namespace {

using Engine::Ecs::Entity;

TEST(HazardTally, CountsEachKnockdownBoostCoinAndFallOnce) {
  Engine::Ecs::World world;
  Entity player = world.NewEntity();
  player.Get<Character>();
  player.Get<Player>();
  Entity rival = world.NewEntity();
  rival.Get<Character>();
  Entity platform = world.NewEntity();
  platform.Get<Platform>();
  HazardTally tally;

  // A knockdown lasting three frames is one knockdown.
  player.Get<Knockdown>();
  for (int i = 0; i < 3; ++i) tally.Poll(world);
  player.Del<Knockdown>();
  tally.Poll(world);
  rival.Get<Knockdown>();
  tally.Poll(world);
  EXPECT_EQ(tally.Counts().PlayerKnockdowns, 1);
  EXPECT_EQ(tally.Counts().RivalKnockdowns, 1);

  // A boost draining is one boost; a second one taken while boosted is another.
  rival.Get<Boosted>() = {10.0f, 10.0f};
  tally.Poll(world);
  rival.Get<Boosted>().Timer = 6.0f;
  tally.Poll(world);
  rival.Get<Boosted>().Timer = 10.0f;
  tally.Poll(world);
  EXPECT_EQ(tally.Counts().BoostsTaken, 2);
  EXPECT_EQ(tally.Counts().PlayerBoosts, 0);

  // Coins waiting at the counter, and a tremor that ends in a fall.
  Entity first = world.NewEntity();
  first.Get<CoinCollectedTag>();
  Entity second = world.NewEntity();
  second.Get<CoinCollectedTag>();
  platform.Get<Platform>().Tremor = true;
  tally.Poll(world);
  first.Del<CoinCollectedTag>();  // counted by the game in the next frame
  second.Del<CoinCollectedTag>();
  platform.Get<Platform>().Tremor = false;
  tally.Poll(world);
  tally.Poll(world);
  EXPECT_EQ(tally.Counts().PlatformsFell, 1);
  EXPECT_EQ(tally.Counts().Coins, 2);

  tally.Reset();
  EXPECT_EQ(tally.Counts().PlatformsFell, 0);
  EXPECT_EQ(tally.RunCounts().PlatformsFell, 1) << "the run's total outlives the round";
  EXPECT_EQ(tally.RunCounts().BoostsTaken, 2);
  world.Destroy();
}

}  // namespace
}  // namespace Modules::Autoplay

namespace Modules::Autoplay {
namespace {

TEST(HazardTally, TheBotRunsAroundTheFirstObstacleAcrossItsWay) {
  using V = Engine::Vec3;
  const V from(0, 0, 0), target(0, 0, 10);
  struct Case {
    const char* name;
    std::vector<HazardTally::Obstacle> obstacles;
    bool detour;
  };
  const std::vector<Case> cases = {
      {"nothing in the way", {{V(5, 0, 5), 2.0f}}, false},
      {"behind the runner", {{V(0, 0, -4), 2.0f}}, false},
      {"beyond the target", {{V(0, 0, 14), 2.0f}}, false},
      {"standing in it already", {{V(0.5f, 0, 0.5f), 2.0f}}, false},
      {"the target lies in it", {{V(0.5f, 0, 9.0f), 2.0f}}, false},
      {"straight ahead", {{V(0.3f, 0, 5), 2.0f}}, true},
      {"the nearer of two", {{V(0, 0, 8), 2.0f}, {V(-0.5f, 0, 4), 2.0f}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const V to = HazardTally::AroundObstacles(from, target, c.obstacles);
    if (!c.detour) {
      EXPECT_EQ(to, target);
      continue;
    }
    // Beside the nearest obstacle in the way, clear of it, on the side the way leans to.
    const HazardTally::Obstacle& o =
        c.obstacles.back().Center.z < c.obstacles.front().Center.z ? c.obstacles.back() : c.obstacles.front();
    EXPECT_NEAR(to.z, o.Center.z, 1e-4f);
    EXPECT_GT(std::abs(to.x - o.Center.x), o.Radius);
    EXPECT_LT(to.x * o.Center.x, 0.0f) << "passes on the far side from the obstacle's centre";
  }
}

}  // namespace
}  // namespace Modules::Autoplay
