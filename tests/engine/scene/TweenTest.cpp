/*
 * Plays scale tweens on scene objects and checks their values after a known number of frames,
 * along with stopping, time scaling and the loss of the target. Frames are 0.05 s long, so a 0.2 s
 * tween passes a quarter of its time in each and the expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

float ScaleX(const SceneObject& o) { return o.GetTransform().LocalScale().x; }

struct TweenTest : ::testing::Test {
  void Frames(int count) { Rig.Frames(count, 0.05); }
  SceneRig Rig;
  // Must come after Rig, because members are initialised in order and this one uses its world.
  SceneObject& Button = Rig.World.CreateObject("button");
};

TEST_F(TweenTest, ScaleTweenStartsAtOnceAndEasesOutToItsEnd) {
  TweenScale(Button, Vec3(1.1f), Vec3(1.0f), 0.2f);
  EXPECT_FLOAT_EQ(ScaleX(Button), 1.1f);
  Frames(2);  // halfway: ease-out quad has covered three quarters
  EXPECT_NEAR(ScaleX(Button), 1.1f - 0.1f * 0.75f, 1e-5f);
  // Five frames in all, one more than needed: the tween must land on its end exactly and leave the
  // playing list.
  Frames(3);
  EXPECT_EQ(Button.GetTransform().LocalScale(), Vec3(1.0f));
  EXPECT_EQ(Rig.World.Tweens().PlayingCount(), 0u);
}

TEST_F(TweenTest, EasingCurves) {
  struct Case {
    Ease Curve;
    float Half;
  };
  for (const Case& c :
       {Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}, Case{Ease::OutQuad, 0.75f}, Case{Ease::InOutQuad, 0.5f}}) {
    EXPECT_FLOAT_EQ(Evaluate(c.Curve, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Evaluate(c.Curve, 0.5f), c.Half);
    EXPECT_FLOAT_EQ(Evaluate(c.Curve, 1.0f), 1.0f);
    // Progress past the end is held at 1, so a long frame can't overshoot.
    EXPECT_FLOAT_EQ(Evaluate(c.Curve, 2.0f), 1.0f);
  }
}

TEST_F(TweenTest, StopLeavesTheValueAndARestartBeginsFromItsOwnStart) {
  const TweenHandle first = TweenScale(Button, Vec3(1.1f), Vec3(1.0f), 0.2f);
  Frames(3);
  const float stoppedAt = ScaleX(Button);
  EXPECT_LT(stoppedAt, 1.1f);
  EXPECT_GT(stoppedAt, 1.0f);
  StopTweens(Button.GetTransform());
  EXPECT_FALSE(IsTweenPlaying(first));
  Frames(4);
  EXPECT_FLOAT_EQ(ScaleX(Button), stoppedAt);

  TweenScale(Button, Vec3(1.1f), Vec3(1.0f), 0.2f);
  EXPECT_FLOAT_EQ(ScaleX(Button), 1.1f);
  Frames(6);
  EXPECT_FLOAT_EQ(ScaleX(Button), 1.0f);
}

TEST_F(TweenTest, FollowsGameTimeAndStopsStopOnlyTheirOwnObject) {
  SceneObject& other = Rig.World.CreateObject("other");
  TweenScale(Button, Vec3(0.0f), Vec3(2.0f), 0.2f, Ease::Linear);
  TweenScale(other, Vec3(0.0f), Vec3(2.0f), 0.2f, Ease::Linear);
  Frames(1);
  EXPECT_NEAR(ScaleX(Button), 0.5f, 1e-5f);
  Rig.Clock.SetTimeScale(0.0);
  // Game time stands still, so ten frames add nothing; the next two bring progress to 3/4, which
  // is 1.5.
  Frames(10);
  EXPECT_NEAR(ScaleX(Button), 0.5f, 1e-5f);
  Rig.Clock.SetTimeScale(1.0);
  Frames(2);
  EXPECT_NEAR(ScaleX(Button), 1.5f, 1e-5f);
  StopTweens(other);
  Frames(5);
  EXPECT_FLOAT_EQ(ScaleX(Button), 2.0f);
  EXPECT_NEAR(ScaleX(other), 1.5f, 1e-5f);
}

TEST_F(TweenTest, ATweenOnRealTimeRunsWhileTheGameClockStandsStill) {
  SceneObject& game = Rig.World.CreateObject("game");
  Rig.Clock.SetTimeScale(0.0);
  TweenScale(Button, Vec3(0.0f), Vec3(2.0f), 0.2f, Ease::Linear, TweenTime::Real);
  TweenScale(game, Vec3(0.0f), Vec3(2.0f), 0.2f, Ease::Linear);
  Frames(2);
  EXPECT_NEAR(ScaleX(Button), 1.0f, 1e-5f);
  // The start value is applied even though no game time passes.
  EXPECT_FLOAT_EQ(ScaleX(game), 0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(ScaleX(Button), 2.0f);
  EXPECT_EQ(Rig.World.Tweens().PlayingCount(), 1u) << "only the game-time tween waits";
}

TEST_F(TweenTest, ATweenOfADestroyedObjectIsDropped) {
  SceneObject& doomed = Rig.World.CreateObject("doomed");
  TweenScale(doomed, Vec3(1.0f), Vec3(2.0f), 1.0f);
  Rig.World.Destroy(doomed);
  // Two frames cover just 0.1 s of a 1 s tween, so the empty list comes from the destruction and
  // not from finishing.
  Frames(2);
  EXPECT_EQ(Rig.World.Tweens().PlayingCount(), 0u);
}

}  // namespace
}  // namespace Tests
