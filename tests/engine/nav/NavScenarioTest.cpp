// The comparison scenario on the desktop's Recast/Detour: the runners get round
// the wall to where they were sent. With RM_NAV_SCENARIO_OUT set it also writes
// its results there, for the browser's run to be compared against
// (scripts/nav-web-test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "NavScenario.h"

namespace Engine {
namespace {

bool InWall(const Vec3& p) {
  return std::abs(p.x) < NavScenario::WallHalfX && p.z > NavScenario::WallMinZ && p.z < NavScenario::WallMaxZ;
}

TEST(NavScenario, RunnersGetRoundTheWallToTheirDestinations) {
  const NavScenario::Results r = NavScenario::Run();
  ASSERT_GT(r.Polygons, 0);
  const auto& runners = NavScenario::Runners();
  ASSERT_EQ(r.Final.size(), runners.size());
  ASSERT_EQ(r.Midway.size(), runners.size());
  for (size_t i = 0; i < runners.size(); ++i) {
    SCOPED_TRACE("runner " + std::to_string(i));
    EXPECT_LT(Math::Distance(r.Final[i], runners[i].Destination), 0.3f);
    // On their way, and not through the wall.
    EXPECT_GT(Math::Distance(r.Midway[i], runners[i].Start), 2.0f);
    EXPECT_FALSE(InWall(r.Midway[i]));
    // Midway, what is left is what the whole way was less what it has come.
    EXPECT_GT(r.MidwayLeft[i], 0.0f);
    EXPECT_LT(r.MidwayLeft[i], r.PathLengths[i] - 2.0f);
    // The way round is longer than the straight line.
    EXPECT_GT(r.PathLengths[i], Math::Distance(runners[i].Start, runners[i].Destination) - 0.5f);
  }
  // The two that cross the wall's line go round its end.
  EXPECT_GT(r.PathLengths[1], 18.0f);
  // The probe on the wall's top is put beside it, a runner's radius clear; the
  // one off the course finds no ground at all.
  EXPECT_GE(std::abs(r.Samples[3]), NavScenario::WallHalfX + 0.4f);
  EXPECT_TRUE(std::isnan(r.Samples[9]));
  // The block is out of reach: the way ends on the ground beside it.
  EXPECT_NEAR(r.BlockPathEnd.y, 0.0f, 0.05f);
  // Nearest its middle: at a side's middle, a runner's radius off the block.
  const float off = Math::Distance(Vec3(r.BlockPathEnd.x, 0.0f, r.BlockPathEnd.z), Vec3(-7.0f, 0.0f, 7.0f));
  EXPECT_GT(off, 1.85f);
  EXPECT_LT(off, 2.3f);
  EXPECT_EQ(r.WallOnlyPolygons, 0);
  // The platform's top is a step up.
  EXPECT_NEAR(r.Samples[7], 0.3f, 0.1f);

  if (const char* out = std::getenv("RM_NAV_SCENARIO_OUT")) {
    std::ofstream(out) << NavScenario::ToJson(r) << "\n";
  }
}

}  // namespace
}  // namespace Engine
