/*
 * Pins down two things about the random generator: exact replay and the shape of the values it
 * returns. The replay tests compare whole sequences, against fixed reference values, between
 * generators with equal seeds, and through the global source that the static calls share. The
 * distribution tests draw thousands of values from fixed seeds, so their results change only when
 * a mapping does.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace Engine {
namespace {

TEST(Rng, MatchesTheReferencePcg32Sequence) {
  // The published first outputs of PCG32 for seed 42 on stream 54: if these
  // change, every recorded seed replays differently.
  Rng rng(42, 54);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t value : expected) EXPECT_EQ(value, rng.NextU32());
}

// A mix of every kind of draw, so a change in any mapping shows.
std::vector<float> Draws(Rng& rng) {
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(static_cast<float>(rng.Range(-5, 17)));
    out.push_back(rng.Range(2.5f, 9.0f));
    out.push_back(rng.Value());
    Vec2 disc = rng.InsideUnitCircle();
    out.push_back(disc.x);
    out.push_back(disc.y);
    out.push_back(rng.OnUnitSphere().z);
  }
  return out;
}

TEST(Rng, SameSeedSameSequenceOtherSeedOtherSequence) {
  Rng a(7);
  Rng b(7);
  Rng c(8);
  auto first = Draws(a);
  EXPECT_EQ(first, Draws(b));
  EXPECT_NE(first, Draws(c));
  // Generator a is 50 rounds in by now, so Seed has to discard that progress for the lists to
  // match.
  a.Seed(7);
  EXPECT_EQ(first, Draws(a)) << "reseeding starts the sequence over";
}

TEST(Random, GlobalSourceReplaysForASeed) {
  Random::Seed(1234);
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::Value());
  Random::Seed(1234);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(first[i], static_cast<float>(Random::Range(0, 1000)) + Random::Value());
  }
  uint64_t seed = Random::SeedFromClock();
  float drawn = Random::Value();
  Random::Seed(seed);
  EXPECT_EQ(drawn, Random::Value()) << "the returned seed replays the run";
}

TEST(Rng, IntRangeExcludesTheUpperBound) {
  Rng rng(3);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) {
    int v = rng.Range(-1, 3);
    ASSERT_GE(v, -1);
    ASSERT_LT(v, 3);
    seen.insert(v);
  }
  EXPECT_EQ((std::set<int>{-1, 0, 1, 2}), seen);
  // An empty or reversed int range gives back its first argument: (5, 5) yields 5 and (9, 2)
  // yields 9.
  EXPECT_EQ(5, rng.Range(5, 5));
  EXPECT_EQ(9, rng.Range(9, 2));
  EXPECT_EQ(4, rng.Range(4, 5));
  for (int i = 0; i < 1000; ++i) {
    // The span here is 2^32 - 1, too large for an int, so a width computed in signed arithmetic
    // would overflow.
    int wide = rng.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(Rng, IntRangeIsUniform) {
  Rng rng(11);
  int counts[6] = {};
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[rng.Range(0, 6)];
  // 10000 hits are expected per value with 1000 allowed either way, so a count may lie between
  // 9000 and 11000.
  for (int count : counts) EXPECT_NEAR(kDraws / 6, count, kDraws / 60);
}

TEST(Rng, FloatRangeIncludesBothBounds) {
  EXPECT_EQ(0.0f, Rng::UnitFloat(0));
  EXPECT_EQ(1.0f, Rng::UnitFloat(0xFFFFFFFFu));
  // 0xFFFFFF00 and 0xFFFFFEFF are neighbouring inputs, so these two lines fix the exact point
  // where the result reaches 1.
  EXPECT_EQ(1.0f, Rng::UnitFloat(0xFFFFFF00u));
  EXPECT_LT(Rng::UnitFloat(0xFFFFFEFFu), 1.0f);

  Rng rng(5);
  for (int i = 0; i < 5000; ++i) {
    float v = rng.Range(0.1f, 0.3f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.3f);
    // Unlike the int version, reversed float bounds still span the values between them.
    float swapped = rng.Range(4.0f, -4.0f);
    ASSERT_GE(swapped, -4.0f);
    ASSERT_LE(swapped, 4.0f);
    float unit = rng.Value();
    ASSERT_GE(unit, 0.0f);
    ASSERT_LE(unit, 1.0f);
  }
  EXPECT_EQ(2.5f, rng.Range(2.5f, 2.5f));
}

TEST(Rng, PointsFallInsideTheDiscAndBallAndOnTheSphere) {
  Rng rng(9);
  constexpr int kDraws = 20000;
  int innerHalf = 0;
  for (int i = 0; i < kDraws; ++i) {
    Vec2 p = rng.InsideUnitCircle();
    float length = Math::Magnitude(p);
    ASSERT_LE(length, 1.0f);
    // A radius drawn uniformly would put about half the points here instead of a quarter, crowding
    // them at the centre.
    innerHalf += length < 0.5f ? 1 : 0;
    ASSERT_LE(Math::Magnitude(rng.InsideUnitSphere()), 1.0f);
    ASSERT_NEAR(1.0f, Math::Magnitude(rng.OnUnitSphere()), 1e-5f);
  }
  // Uniform over the area: a quarter of the points lie within half the radius.
  EXPECT_NEAR(0.25, static_cast<double>(innerHalf) / kDraws, 0.02);
}

}  // namespace
}  // namespace Engine
