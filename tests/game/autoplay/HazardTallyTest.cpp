// The report's hazard counts, read between frames as the recorder reads them.
#include <gtest/gtest.h>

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
