/*
 * Checks the game clock by feeding it hand-picked frame lengths, so that apart from the RealTime
 * check no result depends on how fast the test runs. A Tick moves scaled and unscaled time and
 * adds to the fixed steps owed; RunFixedSteps then consumes those steps, as a frame of the game
 * would. The cases cover time scale, the cap on one frame, the cap on steps per frame and input
 * that is not a usable frame length.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Engine {
namespace {

// Runs the fixed steps owed this frame the way the main loop does.
int RunFixedSteps(GameClock& clock) {
  int steps = 0;
  while (clock.ConsumeFixedStep()) ++steps;
  return steps;
}

TEST(GameClock, TicksAdvanceScaledAndUnscaledTime) {
  GameClock clock;
  clock.Tick(0.1);
  clock.Tick(0.2);
  EXPECT_DOUBLE_EQ(0.3, clock.Time());
  EXPECT_DOUBLE_EQ(0.2, clock.DeltaTime());
  EXPECT_DOUBLE_EQ(0.3, clock.UnscaledTime());
  EXPECT_EQ(2, clock.FrameCount());

  // The scale counts for ticks after this call only: 0.1 s of real time becomes 0.2 s of game
  // time, so Time goes from 0.3 to 0.5 while UnscaledTime goes from 0.3 to 0.4.
  clock.SetTimeScale(2.0);
  clock.Tick(0.1);
  EXPECT_DOUBLE_EQ(0.2, clock.DeltaTime());
  EXPECT_DOUBLE_EQ(0.1, clock.UnscaledDeltaTime());
  EXPECT_DOUBLE_EQ(0.5, clock.Time());
  EXPECT_DOUBLE_EQ(0.4, clock.UnscaledTime());
}

TEST(GameClock, ZeroTimeScalePausesGameTimeAndFixedStepsButNotUnscaledTime) {
  GameClock clock;
  clock.Tick(0.05);
  // Consumed before the pause, so a step seen in the loop below could not be a leftover of this
  // frame.
  RunFixedSteps(clock);
  double fixedBefore = clock.FixedTime();
  clock.SetTimeScale(0.0);
  for (int i = 0; i < 10; ++i) {
    clock.Tick(0.1);
    EXPECT_EQ(0, RunFixedSteps(clock));
  }
  EXPECT_DOUBLE_EQ(0.05, clock.Time());
  EXPECT_DOUBLE_EQ(0.0, clock.DeltaTime());
  // 0.05 plus ten times 0.1; the repeated additions round, hence the small tolerance.
  EXPECT_NEAR(1.05, clock.UnscaledTime(), 1e-12);
  EXPECT_DOUBLE_EQ(fixedBefore, clock.FixedTime());
  EXPECT_EQ(11, clock.FrameCount());
}

TEST(GameClock, OneFrameIsCappedAndBadDeltasCountAsZero) {
  GameClock clock;
  clock.Tick(5.0);
  EXPECT_DOUBLE_EQ(GameClock::DefaultMaxDeltaTime, clock.UnscaledDeltaTime());
  EXPECT_DOUBLE_EQ(GameClock::DefaultMaxDeltaTime, clock.DeltaTime());
  // The cap comes before the scale: 1.0 is cut to 0.1 and then halved to 0.05. Scaling first would
  // give 0.5 and a delta of 0.1.
  clock.SetMaxDeltaTime(0.1);
  clock.SetTimeScale(0.5);
  clock.Tick(1.0);
  EXPECT_DOUBLE_EQ(0.1, clock.UnscaledDeltaTime());
  EXPECT_DOUBLE_EQ(0.05, clock.DeltaTime());
  double before = clock.Time();
  clock.Tick(-1.0);
  // A NaN that got into the running sum would make every later Time NaN as well.
  clock.Tick(std::numeric_limits<double>::quiet_NaN());
  EXPECT_DOUBLE_EQ(before, clock.Time());
  EXPECT_EQ(0.0, clock.DeltaTime());
}

TEST(GameClock, SteadyFramesOweStepsWithoutJitter) {
  struct Case {
    double Frame;
    int StepsPerTwoFrames;
  };
  // 60 Hz owes one step every frame, 30 Hz two, 120 Hz one every other frame.
  const Case cases[] = {{1.0 / 60.0, 2}, {1.0 / 30.0, 4}, {1.0 / 120.0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Frame);
    GameClock clock;
    int total = 0;
    // Frames are counted in pairs because at 120 Hz only one frame of two owes a step; which of
    // the two it is does not matter.
    for (int frame = 0; frame < 2000; frame += 2) {
      clock.Tick(c.Frame);
      int pair = RunFixedSteps(clock);
      clock.Tick(c.Frame);
      pair += RunFixedSteps(clock);
      ASSERT_EQ(c.StepsPerTwoFrames, pair) << "at frame " << frame;
      total += pair;
    }
    EXPECT_NEAR(clock.Time(), clock.FixedTime(), clock.FixedDeltaTime());
    EXPECT_NEAR(total * clock.FixedDeltaTime(), clock.FixedTime(), 1e-9);
  }
}

TEST(GameClock, StepsPerFrameAreCappedAndTheBacklogIsDropped) {
  GameClock clock;
  clock.SetMaxFixedSteps(3);
  clock.Tick(0.2);  // owes 12 steps at 60 Hz
  // Asking for the steps due consumes nothing and already shows the cap: 3 of the 12, with the
  // other 9 dropped.
  EXPECT_EQ(3, clock.FixedStepsDue());
  EXPECT_EQ(3, RunFixedSteps(clock));
  EXPECT_EQ(0, clock.FixedStepsDue());
  clock.Tick(0.0);
  EXPECT_EQ(0, RunFixedSteps(clock)) << "dropped steps must not come back next frame";
  clock.Tick(1.0 / 60.0);
  EXPECT_EQ(1, RunFixedSteps(clock));
}

TEST(GameClock, FixedStepLengthIsSettable) {
  GameClock clock;
  clock.SetFixedDeltaTime(0.02);
  clock.Tick(0.1);
  EXPECT_EQ(5, clock.FixedStepsDue());
  EXPECT_EQ(5, RunFixedSteps(clock));
  EXPECT_NEAR(0.1, clock.FixedTime(), 1e-12);
}

TEST(GameClock, TheEngineHasOneClockAndRealTimeMovesForward) {
  EXPECT_EQ(&Clock(), &Clock());
  double a = RealTime();
  double b = RealTime();
  EXPECT_GE(a, 0.0);
  // Two calls in a row may read the same instant, so equal values pass.
  EXPECT_GE(b, a);
}

TEST(GameClockDeathTest, NegativeTimeScaleIsAProgrammerError) {
  GameClock clock;
  EXPECT_DEATH(clock.SetTimeScale(-1.0), "time scale");
}

}  // namespace
}  // namespace Engine
