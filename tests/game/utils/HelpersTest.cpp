// Angle arithmetic and the shuffled id dealer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/Random.h"
#include "game/utils/AngleHelper.h"
#include "game/utils/RandomIDShuffle.h"

using Modules::Utils::AngleHelper;
using Modules::Utils::RandomIDShuffle;

// Checks the angle helper and the id dealer with plain values and no scene. The angle tests run
// tables in degrees, including ranges that cross zero. The dealer tests read IDS and Current
// directly, and seed the random numbers where the order matters so that runs repeat.
TEST(HelpersTest, NormalizeWrapsIntoOneTurn) {
  // -725 plus three turns is 355. For -1e-7 a float sum with 360 rounds to 360 itself, which the
  // upper check below would reject.
  const float cases[][2] = {{-30, 330}, {720, 0}, {0, 0}, {359.5f, 359.5f}, {-360, 0}, {-725, 355}, {-1e-7f, 0}};
  for (const auto& c : cases) {
    const float got = AngleHelper::Normalize(c[0]);
    EXPECT_NEAR(got, c[1], 1e-3f) << c[0];
    EXPECT_GE(got, 0.0f);
    EXPECT_LT(got, 360.0f);
  }
}

TEST(HelpersTest, AngleRangesExcludeTheirBoundsAndWrap) {
  struct Case {
    float Angle, Min, Max;
    bool In;
  };
  // Equal bounds mean the whole turn except the bound: 180 is inside 90..90, 90 is not.
  const Case cases[] = {
      {10, 350, 20, true},  {20, 350, 20, false}, {350, 350, 20, false}, {180, 90, 90, true},
      {90, 90, 90, false},  {45, 10, 90, true},   {10, 10, 90, false},   {100, 10, 90, false},
      {370, 350, 20, true}, {-5, 350, 20, true},  {200, 350, 20, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AngleHelper::IsAngleInRange(c.Angle, c.Min, c.Max), c.In) << c.Angle << " in " << c.Min << ".." << c.Max;
  }
}

TEST(HelpersTest, AnglePositionIsTheFractionFromMinToMax) {
  struct Case {
    float Angle, Min, Max, Position;
  };
  // 350..20 spans 30 degrees, so 5 lies 15 in and gives 0.5. Outside the range, or on its upper
  // bound, the result is 0.
  const Case cases[] = {
      {5, 350, 20, 0.5f}, {355, 350, 20, 1.0f / 6.0f}, {50, 10, 90, 0.5f}, {100, 10, 90, 0.0f}, {20, 350, 20, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(AngleHelper::GetAnglePosition(c.Angle, c.Min, c.Max), c.Position, 1e-5f) << c.Angle;
  }
}

TEST(HelpersTest, ShuffleWithOneIdAlwaysGivesIt) {
  RandomIDShuffle shuffle(std::vector<int>{42});
  for (int i = 0; i < 5; ++i) EXPECT_EQ(shuffle.Next(), 42);
}

TEST(HelpersTest, FirstPassSkipsTheFirstIdThenEveryPassDealsThemAll) {
  Engine::Random::Seed(11);
  RandomIDShuffle shuffle(3);
  // A copy, because the reshuffle reorders IDS. Next steps Current before reading, so the first
  // pass starts at index 1.
  const std::vector<int> first = shuffle.IDS;
  EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(shuffle.Next(), first[1]);
  EXPECT_EQ(shuffle.Next(), first[2]);
  EXPECT_EQ(shuffle.Current, 2);
  const int third = shuffle.Next();  // the pass is used up: reshuffle
  EXPECT_EQ(shuffle.Current, 0);
  EXPECT_EQ(third, shuffle.IDS[0]);
  std::vector<int> pass{third, shuffle.Next(), shuffle.Next()};
  std::sort(pass.begin(), pass.end());
  EXPECT_EQ(pass, (std::vector<int>{0, 1, 2}));
}

TEST(HelpersTest, ShuffleMovesIdsAround) {
  Engine::Random::Seed(5);
  RandomIDShuffle shuffle(8);
  std::set<std::vector<int>> orders;
  for (int i = 0; i < 20; ++i) {
    shuffle.Shuffle();
    orders.insert(shuffle.IDS);
  }
  // Eight ids have 40320 orders, so repeats in 20 shuffles are rare.
  EXPECT_GT(orders.size(), 10u);
}
