/*
 * Drives an animator by hand through parameters and time steps, then checks the state, normalized
 * time and pose that come out. Advance evaluates transitions as well as moving time, so an Advance
 * of 0 starts a transition without moving the clips. With the rig's own clips, Arm's x follows the
 * normalized time and its y tells which clip plays, so pose checks back up the state checks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace {

using Engine::Animator;
using Tests::AnimRig;

// One row of the condition table: Act changes parameters once the rig is in Idle, and Expected is
// the state after one short update.
struct TransitionCase {
  const char* Name;
  std::function<void(Animator&)> Act;
  const char* Expected;
};

TEST(AnimatorTest, StartsInTheDefaultStateAndFollowsConditions) {
  const TransitionCase cases[] = {
      {"nothing set stays idle", [](Animator&) {}, "Idle"},
      {"bool true", [](Animator& a) { a.SetBool("Run", true); }, "Run"},
      {"float greater", [](Animator& a) { a.SetFloat("Speed", 2.5f); }, "Fast"},
      {"float at the threshold is not greater", [](Animator& a) { a.SetFloat("Speed", 2.0f); }, "Idle"},
      {"float less", [](Animator& a) { a.SetFloat("Speed", -3.0f); }, "Slow"},
      {"int equals", [](Animator& a) { a.SetInteger("Mode", 2); }, "Two"},
      {"int not equal", [](Animator& a) { a.SetInteger("Mode", 3); }, "Idle"},
      {"trigger", [](Animator& a) { a.SetTrigger("Jump"); }, "Jump"},
      {"trigger reset before the update",
       [](Animator& a) {
         a.SetTrigger("Jump");
         a.ResetTrigger("Jump");
       },
       "Idle"},
      {"any-state wins over the state's own",
       [](Animator& a) {
         a.SetBool("Run", true);
         // Both conditions hold in the same update, so only the order of evaluation decides
         // between Run and Hurt.
         a.SetTrigger("Hit");
       },
       "Hurt"},
  };
  for (const TransitionCase& c : cases) {
    AnimRig rig;
    // Enters the default state before Act, so each case leaves from Idle and not from an animator
    // without a state.
    rig.Anim.Advance(0.0f);
    ASSERT_TRUE(rig.Anim.IsInState("Idle")) << c.Name;
    c.Act(rig.Anim);
    rig.Anim.Advance(0.01f);
    EXPECT_EQ(rig.Anim.CurrentStateName(), c.Expected) << c.Name;
  }
}

TEST(AnimatorTest, TriggersAreUsedUpByATransitionAndWaitOtherwise) {
  AnimRig rig;
  rig.Anim.SetTrigger("Jump");
  // One update is enough to enter Idle and go on to Jump.
  rig.Anim.Advance(0.01f);
  EXPECT_TRUE(rig.Anim.IsInState("Jump"));
  // GetBool on a trigger tells whether it is still pending.
  EXPECT_FALSE(rig.Anim.GetBool("Jump"));

  // Set where no transition takes it: it stays set until one does.
  AnimRig waiting;
  waiting.Anim.SetBool("Run", true);
  waiting.Anim.Advance(0.01f);
  waiting.Anim.SetTrigger("Jump");
  waiting.Anim.Advance(0.01f);
  EXPECT_TRUE(waiting.Anim.IsInState("Run"));
  EXPECT_TRUE(waiting.Anim.GetBool("Jump"));
  waiting.Anim.SetBool("Run", false);
  waiting.Anim.Advance(0.0f);   // the blend back to Idle begins
  waiting.Anim.Advance(0.25f);  // and ends, and the waiting trigger fires at once
  EXPECT_TRUE(waiting.Anim.IsInState("Jump"));
}

TEST(AnimatorTest, ExitTimeWaitsForTheClipToEnd) {
  AnimRig rig;
  rig.Anim.SetTrigger("Jump");
  rig.Anim.Advance(0.0f);
  ASSERT_TRUE(rig.Anim.IsInState("Jump"));
  rig.Anim.Advance(0.4f);  // 0.8 of the 0.5 s clip
  EXPECT_TRUE(rig.Anim.IsInState("Jump"));
  EXPECT_NEAR(rig.Anim.NormalizedTime(), 0.8f, 1e-4f);
  EXPECT_NEAR(rig.ArmPosition().x, 0.8f, 1e-4f);
  // 0.4 + 0.15 is 0.55 s, past the end of the 0.5 s clip, so the exit time is reached.
  rig.Anim.Advance(0.15f);
  EXPECT_TRUE(rig.Anim.IsInState("Idle"));
}

TEST(AnimatorTest, BlendMixesBothClipsForTheDuration) {
  AnimRig rig;
  rig.Anim.SetBool("Run", true);
  rig.Anim.Advance(0.0f);
  ASSERT_TRUE(rig.Anim.IsInState("Run"));
  // The switch to Run has no blend, so its pose applies in full within the same update.
  EXPECT_NEAR(rig.ArmPosition().y, 2.0f, 1e-5f);

  rig.Anim.SetBool("Run", false);
  rig.Anim.Advance(0.0f);  // the blend begins
  ASSERT_TRUE(rig.Anim.IsInTransition());
  EXPECT_EQ(rig.Anim.NextStateName(), "Idle");
  rig.Anim.Advance(0.1f);  // halfway through 0.2 s
  // The source stays the current state until the blend ends; until then the target shows only as
  // the next state.
  EXPECT_TRUE(rig.Anim.IsInState("Run"));
  EXPECT_NEAR(rig.ArmPosition().y, 1.0f, 1e-4f);  // between run (2) and idle (0)
  // 0.1 + 0.11 is 0.21 s, a little over the blend's 0.2 s, so float rounding cannot leave it
  // unfinished.
  rig.Anim.Advance(0.11f);
  EXPECT_TRUE(rig.Anim.IsInState("Idle"));
  EXPECT_FALSE(rig.Anim.IsInTransition());
  EXPECT_NEAR(rig.ArmPosition().y, 0.0f, 1e-5f);
}

TEST(AnimatorTest, ABlendOfClipsWithOtherTracksInAnotherOrderDrivesEachTarget) {
  AnimRig rig;
  Engine::SceneObject& leg = rig.World.CreateObject("Leg", &rig.Root);
  // Two equal keys hold a property still, so a blended value depends on the blend weight and not
  // on clip time.
  auto hold = [](const char* path, const char* property, const char* value) {
    return std::string("{\"path\": \"") + path + "\", \"property\": \"" + property + "\", \"keys\": [[0, " + value +
           "], [1, " + value + "]]}";
  };
  // The clips share only Leg's position and list it at different places, so pairing tracks by
  // index instead of by target would mix Arm with Leg.
  rig.Files["a.clip.json"] = "{\"length\": 1, \"tracks\": [" + hold("Arm", "position", "0, 1, 0") + ", " +
                             hold("Leg", "position", "2, 0, 0") + "]}";
  rig.Files["b.clip.json"] = "{\"length\": 1, \"tracks\": [" + hold("Leg", "position", "4, 0, 0") + ", " +
                             hold("Arm", "scale", "3, 3, 3") + "]}";
  Engine::ContentErrors errors;
  // No default state is named, and the test relies on the animator starting in A, the first one
  // listed.
  auto controller = Engine::ReadAnimatorController(R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "states": [{"name": "A", "clip": "a.clip.json"}, {"name": "B", "clip": "b.clip.json"}],
    "transitions": [{"from": "A", "to": "B", "duration": 1, "conditions": [{"parameter": "Go", "mode": "if"}]}]
  })",
                                                   "ab.controller.json", errors, rig.Cache);
  ASSERT_TRUE(errors.empty()) << errors.front().ToString();
  rig.Anim.SetController(controller);
  rig.Anim.Advance(0.0f);
  rig.Anim.SetBool("Go", true);
  rig.Anim.Advance(0.0f);
  // Halfway through the 1 s blend, Leg's 2 and 4 mix to 3, while a property driven by one clip
  // alone keeps its full value.
  rig.Anim.Advance(0.5f);
  ASSERT_TRUE(rig.Anim.IsInTransition());
  EXPECT_NEAR(leg.GetTransform().LocalPosition().x, 3.0f, 1e-4f) << "both clips drive the leg: mixed";
  EXPECT_NEAR(rig.ArmPosition().y, 1.0f, 1e-5f) << "only the source drives the arm's position";
  EXPECT_NEAR(rig.Arm.GetTransform().LocalScale().x, 3.0f, 1e-5f) << "only the target drives its scale";
  rig.Anim.Advance(0.6f);
  ASSERT_TRUE(rig.Anim.IsInState("B"));
  EXPECT_NEAR(leg.GetTransform().LocalPosition().x, 4.0f, 1e-5f);
  EXPECT_NEAR(rig.Arm.GetTransform().LocalScale().y, 3.0f, 1e-5f);
}

TEST(AnimatorTest, AnyStateDoesNotRestartItsOwnTarget) {
  AnimRig rig;
  rig.Anim.SetTrigger("Hit");
  rig.Anim.Advance(0.0f);
  ASSERT_TRUE(rig.Anim.IsInState("Hurt"));
  rig.Anim.Advance(0.5f);  // speed 0.5 over a 1 s clip: 0.25
  rig.Anim.SetTrigger("Hit");
  // Time runs on from 0.25 to 0.5; a restart would have left it at 0.25 or less.
  rig.Anim.Advance(0.5f);
  EXPECT_TRUE(rig.Anim.IsInState("Hurt"));
  EXPECT_NEAR(rig.Anim.NormalizedTime(), 0.5f, 1e-4f);
  // Past the end it leaves by exit time, and the second Hit, still waiting, takes it back in.
  rig.Anim.Advance(1.1f);
  // 0.5 plus 1.1 s at half speed is 1.05, so one Advance ends Hurt, passes through Idle and enters
  // Hurt again at 0.
  EXPECT_TRUE(rig.Anim.IsInState("Hurt"));
  EXPECT_NEAR(rig.Anim.NormalizedTime(), 0.0f, 1e-5f);
  EXPECT_FALSE(rig.Anim.GetBool("Hit"));
  // 2.1 s at half speed is 1.05 of the clip, and with Hit used up nothing leads back from Idle.
  rig.Anim.Advance(2.1f);
  EXPECT_TRUE(rig.Anim.IsInState("Idle"));
}

TEST(AnimatorTest, PlayJumpsToAStateAtANormalisedTime) {
  AnimRig rig;
  // Play needs no trigger or transition; starting halfway puts Arm's x at 0.5.
  rig.Anim.Play("Jump", 0, 0.5f);
  rig.Anim.Advance(0.0f);
  EXPECT_TRUE(rig.Anim.IsInState("Jump"));
  EXPECT_NEAR(rig.ArmPosition().x, 0.5f, 1e-5f);
  EXPECT_NEAR(rig.ArmPosition().y, 4.0f, 1e-5f);

  // The capture must exist before the call that is expected to warn.
  Engine::Log::ScopedCapture log;
  rig.Anim.Play("Nowhere");
  EXPECT_TRUE(rig.Anim.IsInState("Jump"));
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, "Nowhere"));
}

TEST(AnimatorTest, RunSpeedAndStartOffsetComeFromParameters) {
  AnimRig rig;
  // Both are set before Run is entered, because the offset decides where the state starts.
  rig.Anim.SetFloat("RandomSpeed", 1.2f);
  rig.Anim.SetFloat("RandomOffset", 0.3f);
  rig.Anim.SetBool("Run", true);
  rig.Anim.Advance(0.0f);
  ASSERT_TRUE(rig.Anim.IsInState("Run"));
  EXPECT_NEAR(rig.Anim.NormalizedTime(), 0.3f, 1e-5f);
  rig.Anim.Advance(0.25f);  // 0.25 s * 1.2 over a 0.5 s clip = 0.6
  // The 0.6 adds to the 0.3 start, which stays short of the loop's wrap at 1.
  EXPECT_NEAR(rig.Anim.NormalizedTime(), 0.9f, 1e-4f);
  EXPECT_NEAR(rig.ArmPosition().x, 0.9f, 1e-4f);
}

TEST(AnimatorTest, UpdateAllUsesEachAnimatorsClockAndSkipsDisabledOnes) {
  AnimRig game, unscaled, disabled;
  unscaled.Anim.UpdateMode = Engine::AnimatorUpdateMode::UnscaledTime;
  disabled.Anim.SetEnabled(false);
  for (AnimRig* rig : {&game, &unscaled, &disabled}) {
    // Paused game time, real time going on.
    Animator::UpdateAll(rig->World, 0.0f, 0.25f);
  }
  EXPECT_NEAR(game.ArmPosition().x, 0.0f, 1e-6f);
  // Idle's clip lasts 1 s, so 0.25 s of real time moves Arm's x to 0.25.
  EXPECT_NEAR(unscaled.ArmPosition().x, 0.25f, 1e-5f);
  // A disabled animator does not even enter its default state, so the name is empty.
  EXPECT_EQ(disabled.Anim.CurrentStateName(), "");
}

TEST(AnimatorTest, UnknownParametersWarnOnceAndReadAsZero) {
  AnimRig rig;
  Engine::Log::ScopedCapture log;
  rig.Anim.SetBool("Missing", true);
  // Repeated to show that the same name does not warn twice.
  rig.Anim.SetBool("Missing", true);
  rig.Anim.SetInteger("Run", 3);  // wrong kind
  EXPECT_FALSE(rig.Anim.GetBool("Missing"));
  // Run is a bool, so the integer written to it is not readable as one.
  EXPECT_EQ(rig.Anim.GetInteger("Run"), 0);
  size_t warnings = 0;
  // Each match adds 1, and searching for the quoted name leaves out the warnings about other
  // parameters.
  for (const auto& line : log.Sink().Entries()) warnings += line.Message.find("'Missing'") != std::string::npos;
  EXPECT_EQ(warnings, 1u);
}

}  // namespace
