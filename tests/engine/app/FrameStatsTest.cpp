#include "engine/app/FrameStats.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(FrameStats, AShortRunHasExactNearestRankPercentiles) {
  FrameStats stats;
  EXPECT_EQ(stats.Median(), 0.0);
  for (double v : {5.0, 1.0, 4.0, 2.0, 3.0}) stats.Add(v);
  EXPECT_EQ(stats.Count(), 5u);
  EXPECT_EQ(stats.Median(), 3.0);
  EXPECT_EQ(stats.Percentile(20.0), 1.0);
  EXPECT_EQ(stats.Percentile(99.0), 5.0);
}

// Hours of frames keep a fixed amount of memory; the thinning is even over the
// run, so the percentiles of a steady pattern stay where they were.
TEST(FrameStats, ALongRunIsThinnedEvenlyAndKeepsItsPercentiles) {
  FrameStats stats;
  const size_t frames = FrameStats::MaxSamples * 20 + 7;
  for (size_t i = 0; i < frames; ++i) stats.Add(static_cast<double>((i * 7919) % 1000));  // every value 0..999 alike
  EXPECT_EQ(stats.Count(), frames);
  EXPECT_NEAR(stats.Median(), 500.0, 10.0);
  EXPECT_NEAR(stats.Percentile(99.0), 990.0, 10.0);
  EXPECT_NEAR(stats.Percentile(1.0), 10.0, 10.0);
}

}  // namespace
}  // namespace Engine
