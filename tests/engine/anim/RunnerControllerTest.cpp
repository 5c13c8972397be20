// The runner's controller as shipped in content, driven the way the race drives
// it: the state follows the six race parameters, and the run cycle takes its
// speed and start offset from "RandomSpeed" and "RandomOffset".
#include <gtest/gtest.h>

#include "engine/anim/AnimationFiles.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine;

// A scene with one runner under the shipped controller. Members are built in the order they are
// declared: World needs Clock, and Root refers to an object inside World, so they can't be
// reordered.
struct Runner {
  GameClock Clock;
  Scene World{Clock};
  SceneObject& Root = World.CreateObject("Runner");
  Animator* Anim = nullptr;

  Runner() {
    // Types and content loaders are set up before the controller is loaded by path. This runs
    // again for each Runner, so both calls have to stand being repeated.
    RegisterAnimTypes();
    InstallContentAssets(ProgramContent());
    for (const char* part : {"Body", "Head", "EyeL", "EyeR", "ArmL", "ArmR", "LegL", "LegR"}) {
      World.CreateObject(part, &Root);
    }
    Anim = &Root.AddComponent<Animator>();
    Anim->SetController(Assets().Load<AnimatorController>("animations/runner.controller.json"));
  }
  // Steps of 1/60 second with scaled and real time alike, so 30 frames are half a second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Animator::UpdateAll(World, 1.0f / 60.0f, 1.0f / 60.0f);
  }
};

TEST(RunnerControllerTest, LoadsCleanlyWithEveryRaceParameter) {
  // Capturing starts before the Runner is built, because loading the controller happens in its
  // constructor.
  Log::ScopedCapture log;
  Runner r;
  ASSERT_NE(r.Anim->GetController(), nullptr);
  for (const char* p : {"Run", "HasPlanks", "Fall", "OnTop", "Win", "Loose", "RandomSpeed", "RandomOffset"}) {
    EXPECT_TRUE(r.Anim->HasParameter(p)) << p;
  }
  EXPECT_FALSE(log->Contains(LogLevel::Error, ""));
  EXPECT_FALSE(log->Contains(LogLevel::Warning, ""));
}

TEST(RunnerControllerTest, FollowsTheRaceThroughARound) {
  Runner r;
  r.Frames(2);
  EXPECT_TRUE(r.Anim->IsInState("Idle"));

  struct Step {
    const char* Name;
    std::function<void(Animator&)> Act;
    const char* Expected;
  };
  // The steps build on each other, since bools keep their value: clearing Fall leads back to Carry
  // because HasPlanks is still set, and clearing HasPlanks leads to Run because Run is.
  const Step steps[] = {
      {"play starts", [](Animator& a) { a.SetBool("Run", true); }, "Run"},
      {"picks up planks", [](Animator& a) { a.SetBool("HasPlanks", true); }, "Carry"},
      {"falls off an edge", [](Animator& a) { a.SetBool("Fall", true); }, "Fall"},
      {"lands with planks", [](Animator& a) { a.SetBool("Fall", false); }, "Carry"},
      {"lays the last plank", [](Animator& a) { a.SetBool("HasPlanks", false); }, "Run"},
      {"play ends", [](Animator& a) { a.SetBool("Run", false); }, "Idle"},
      {"wins", [](Animator& a) { a.SetTrigger("Win"); }, "Win"},
      {"stands on the finish point", [](Animator& a) { a.SetBool("OnTop", true); }, "Dance"},
  };
  for (const Step& s : steps) {
    s.Act(*r.Anim);
    // The current state changes only once a blend is over, so each step gets half a second to
    // finish it.
    r.Frames(30);
    EXPECT_EQ(r.Anim->CurrentStateName(), s.Expected) << s.Name;
  }

  // The first runner has already won and still has OnTop set, so losing is tried on a fresh one.
  Runner loser;
  loser.Anim->SetBool("Run", true);
  loser.Frames(10);
  loser.Anim->SetBool("Run", false);
  loser.Anim->SetTrigger("Loose");
  loser.Frames(30);
  EXPECT_TRUE(loser.Anim->IsInState("Lose"));
}

TEST(RunnerControllerTest, RunCycleUsesRandomSpeedAndOffsetAndMovesTheLegs) {
  Runner slow, fast;
  for (auto [runner, speed, offset] : {std::tuple{&slow, 0.8f, 0.0f}, std::tuple{&fast, 1.2f, 0.6f}}) {
    runner->Anim->SetFloat("RandomSpeed", speed);
    runner->Anim->SetFloat("RandomOffset", offset);
    runner->Anim->SetBool("Run", true);
    runner->Frames(1);  // the blend into Run begins, the cycle at its offset
  }
  ASSERT_EQ(fast.Anim->NextStateName(), "Run");
  slow.Frames(60);
  fast.Frames(60);
  ASSERT_TRUE(slow.Anim->IsInState("Run"));
  ASSERT_TRUE(fast.Anim->IsInState("Run"));
  // Both started within a frame of each other; after a second the fast one is
  // 1.2/0.8 as far along, plus its head start.
  const float clip = slow.Anim->GetController()->FindState("Run")->Clip->Length;
  // NormalizedTime counts cycles and includes the start offset, so the fast runner's 0.6 is taken
  // off before the two are compared.
  const float slowCycles = slow.Anim->NormalizedTime();
  const float fastCycles = fast.Anim->NormalizedTime() - 0.6f;
  EXPECT_NEAR(fastCycles / slowCycles, 1.5f, 0.05f);
  // 61 frames are about 1.017 seconds; at speed 0.8 that is 0.813 seconds of clip, divided by its
  // length to give cycles.
  EXPECT_NEAR(slowCycles, 61.0f / 60.0f * 0.8f / clip, 0.05f);

  // The legs swing: over one cycle the left leg's tilt covers a wide range.
  Transform& leg = slow.Root.Find("LegL")->GetTransform();
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 40; ++i) {
    slow.Frames(1);
    float x = leg.LocalEulerAngles().x;
    // Angles can come back as 350 for a tilt of -10. Left as they are, a small swing across zero
    // would look almost 360 wide and the check below would pass for a leg that barely moves.
    if (x > 180.0f) x -= 360.0f;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  EXPECT_GT(hi - lo, 60.0f);
}

}  // namespace

namespace {

TEST(RunnerControllerTest, AnAnimatorInAPrefabGetsItsController) {
  Tests::TempDir dir;
  // The shipped clips and controller are copied beside the test prefab, so the controller path in
  // it resolves inside the temporary folder.
  const std::filesystem::path from = ProgramContent()->Folder() / "animations";
  std::filesystem::copy(from, dir / "animations");
  dir.Write("prefabs/rig.json", R"({"name": "Rig", "components": [
      {"type": "Animator", "Controller": "animations/runner.controller.json", "UpdateMode": "UnscaledTime"}],
      "children": [{"name": "LegL"}]})");
  RegisterAnimTypes();
  auto root = std::make_shared<ContentRoot>(dir.Path());
  AssetCache cache;
  // A cache of its own ties loading to the temporary root instead of the program's content.
  InstallContentAssets(root, cache);
  ContentErrors errors;
  auto prefab = ReadPrefabFile(*root, "prefabs/rig.json", errors, cache);
  ASSERT_NE(prefab, nullptr) << errors.front().ToString();

  GameClock clock;
  Scene world{clock};
  SceneObject& rig = prefab->Instantiate(world);
  Animator* anim = rig.GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->UpdateMode, AnimatorUpdateMode::UnscaledTime);
  anim->SetBool("Run", true);
  // Scaled time stands still here, so an animator on scaled time would never leave its first
  // state.
  Animator::UpdateAll(world, 0.0f, 0.5f);  // the blend begins
  Animator::UpdateAll(world, 0.0f, 0.5f);  // and ends on real time alone
  EXPECT_EQ(anim->CurrentStateName(), "Run");
}

}  // namespace
