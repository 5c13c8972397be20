/*
 * Drives coroutine routines and delayed calls frame by frame, to check when they resume, what
 * stops them and whether their frames are freed. A routine belongs to a component and runs at once
 * up to its first wait; later steps happen as the rig advances in steps of 0.1 s. The tests
 * observe them through time-stamped log lines, step counters and a guard that counts its own
 * destruction.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// Counts its destruction, to see that a stopped routine's frame is really freed.
struct FrameGuard {
  explicit FrameGuard(int& destroyed) : Destroyed(destroyed) {}
  ~FrameGuard() { ++Destroyed; }
  int& Destroyed;
};

// Owns the routines in these tests and counts the delayed calls that reach it.
struct Owner : SceneComponent {
  int Calls = 0;
  void Ping() { ++Calls; }
};

struct RoutineTest : ::testing::Test {
  // Frames of 0.1 s; a routine writes "<label> <game time>" at each step.
  void Frames(int count) { Rig.Frames(count, 0.1); }
  // Rounds to one decimal, enough for steps of 0.1 s, and hides the small errors of summed
  // floating-point times.
  std::string Stamp(const std::string& label) const {
    char text[64];
    std::snprintf(text, sizeof text, "%s %.1f", label.c_str(), Rig.Clock.Time());
    return text;
  }
  // The label is taken by value so that it lives in the coroutine frame; a reference to the
  // caller's temporary string would dangle after the first wait.
  Routine Waits(std::string label, double seconds, bool real) {
    Log.push_back(Stamp(label + " start"));
    if (real) {
      co_await WaitRealSeconds{seconds};
    } else {
      co_await WaitSeconds{seconds};
    }
    Log.push_back(Stamp(label + " done"));
  }
  // Never finishes by itself, so the guard is destroyed only when the routine's frame is. The
  // counter is held by reference and must outlive the routine.
  Routine Guarded(int& destroyed) {
    FrameGuard guard(destroyed);
    for (;;) co_await NextFrame{};
  }

  // Comes before Object and Self, which are initialised from it in order of declaration.
  SceneRig Rig;
  SceneObject& Object = Rig.World.CreateObject("o");
  Owner& Self = Object.AddComponent<Owner>();
  CallbackLog Log;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenResumesWhenDue) {
  StartRoutine(Self, Waits("a", 0.25, false));
  EXPECT_EQ(Log, (CallbackLog{"a start 0.0"}));
  // A wait of 0.25 s is not over at 0.1 or 0.2, so the routine resumes in the third frame, at 0.3.
  Frames(3);
  EXPECT_EQ(Log, (CallbackLog{"a start 0.0", "a done 0.3"}));
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtTimeScaleZeroButRealTimeWaitsGoOn) {
  Rig.Clock.SetTimeScale(0.0);
  StartRoutine(Self, Waits("game", 0.2, false));
  StartRoutine(Self, Waits("real", 0.2, true));
  Frames(5);
  // Five frames of real time pass the 0.2 s, but game time has not moved, so the real wait also
  // ends with the stamp 0.0.
  EXPECT_EQ(Log, (CallbackLog{"game start 0.0", "real start 0.0", "real done 0.0"}));
  Rig.Clock.SetTimeScale(1.0);
  Frames(2);
  EXPECT_EQ(Log.back(), "game done 0.2");
}

TEST_F(RoutineTest, NextFrameResumesInTheFollowingFramesPhase) {
  int steps = 0;
  // Captures nothing and gets its counter as a parameter, because captures live in the lambda
  // object and not in the coroutine frame.
  auto stepping = [](int& count) -> Routine {
    for (;;) {
      ++count;
      co_await NextFrame{};
    }
  };
  // Started between frames: the next frame resumes it.
  StartRoutine(Self, stepping(steps));
  EXPECT_EQ(steps, 1);
  Frames(1);
  EXPECT_EQ(steps, 2);
  Frames(3);
  EXPECT_EQ(steps, 5);

  // Started from Update: not again in the same frame's phase.
  struct Starter : SceneComponent {
    std::function<void(Starter&)> OnUpdate;
    void Update() override {
      if (OnUpdate) OnUpdate(*this);
      // Cleared only after the call has returned, so the function does not destroy itself while
      // running. It makes the start happen once.
      OnUpdate = nullptr;
    }
  };
  int fromUpdate = 0;
  Starter& starter = Object.AddComponent<Starter>();
  starter.OnUpdate = [&](Starter& self) { StartRoutine(self, stepping(fromUpdate)); };
  Frames(1);
  EXPECT_EQ(fromUpdate, 1);
  Frames(1);
  EXPECT_EQ(fromUpdate, 2);
}

TEST_F(RoutineTest, StoppingOneOrAllFreesTheirFrames) {
  int destroyed = 0;
  const RoutineHandle first = StartRoutine(Self, Guarded(destroyed));
  const RoutineHandle second = StartRoutine(Self, Guarded(destroyed));
  StartRoutine(Self, Guarded(destroyed));
  Frames(1);
  EXPECT_TRUE(IsRoutineRunning(first));
  StopRoutine(first);
  EXPECT_FALSE(IsRoutineRunning(first));
  EXPECT_TRUE(IsRoutineRunning(second));
  EXPECT_EQ(destroyed, 1);
  StopRoutine(first);  // twice is harmless
  StopAllRoutines(Self);
  // The first stop freed one frame and the second stop of it none; stopping all frees the
  // remaining two.
  EXPECT_EQ(destroyed, 3);
  EXPECT_FALSE(IsRoutineRunning(second));
  EXPECT_EQ(Rig.World.Routines().ActiveCount(), 0u);
}

// Each case starts an endless routine and a delayed call on a child's component, acts, and then
// checks that both share the same fate.
TEST_F(RoutineTest, EndWithTheirObjectsDestructionOrDeactivationButNotWithDisabling) {
  struct Case {
    const char* Name;
    std::function<void(SceneObject&, Owner&)> Act;
    bool Survives;
  };
  const std::vector<Case> cases = {
      {"destroyed", [](SceneObject& o, Owner&) { o.GetScene().Destroy(o); }, false},
      {"component destroyed", [](SceneObject& o, Owner& c) { o.GetScene().Destroy(c); }, false},
      {"deactivated", [](SceneObject& o, Owner&) { o.SetActive(false); }, false},
      {"parent deactivated", [](SceneObject& o, Owner&) { o.Parent()->SetActive(false); }, false},
      {"component disabled", [](SceneObject&, Owner& c) { c.SetEnabled(false); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SceneObject& parent = Rig.World.CreateObject("parent");
    SceneObject& child = Rig.World.CreateObject("child", &parent);
    const ObjectHandle childHandle = child.Handle();
    Owner& owner = child.AddComponent<Owner>();
    int destroyed = 0;
    const RoutineHandle routine = StartRoutine(owner, Guarded(destroyed));
    int invoked = 0;
    // Due at 0.15 s, so in the second of the three frames. A deferred destruction takes effect at
    // the end of the first, in time to cancel it.
    Invoke(
        owner, [&invoked] { ++invoked; }, 0.15);
    c.Act(child, owner);
    Frames(3);
    EXPECT_EQ(IsRoutineRunning(routine), c.Survives);
    EXPECT_EQ(destroyed, c.Survives ? 0 : 1);
    EXPECT_EQ(invoked, c.Survives ? 1 : 0);
    // Coming back does not bring a stopped routine back.
    parent.SetActive(true);
    // Asked through the handle, since the child no longer exists in the case that destroys it.
    if (SceneObject* alive = childHandle.Get()) alive->SetActive(true);
    Frames(1);
    EXPECT_EQ(destroyed, c.Survives ? 0 : 1);
    // Ends the surviving routine as well, whose guard refers to a counter that is local to this
    // pass of the loop.
    Rig.World.DestroyImmediate(parent);
  }
}

TEST_F(RoutineTest, DelayedCallsRunOnceOnGameTime) {
  const RoutineHandle call = Invoke(Self, &Owner::Ping, 0.25);
  Invoke(Self, &Owner::Ping, 0.05);
  const RoutineHandle cancelled = Invoke(Self, &Owner::Ping, 0.05);
  StopRoutine(cancelled);
  Frames(1);
  // At 0.1 s one of the two short calls has run and the cancelled one has not; the call due at
  // 0.25 is still pending.
  EXPECT_EQ(Self.Calls, 1);
  EXPECT_TRUE(IsRoutineRunning(call));
  Rig.Clock.SetTimeScale(0.0);
  Frames(10);
  EXPECT_EQ(Self.Calls, 1);
  Rig.Clock.SetTimeScale(1.0);
  // Game time goes on from 0.1 to 0.4 and passes 0.25, so the pending call runs, once.
  Frames(3);
  EXPECT_EQ(Self.Calls, 2);
  EXPECT_FALSE(IsRoutineRunning(call));
  Frames(5);
  EXPECT_EQ(Self.Calls, 2);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEndFirst) {
  auto inner = [this]() -> Routine {
    Log.push_back(Stamp("inner start"));
    co_await WaitSeconds{0.2};
    Log.push_back(Stamp("inner end"));
  };
  // Both lambdas use captures, so they must outlive the routine; as locals of the test they do.
  auto outer = [this, inner]() -> Routine {
    Log.push_back(Stamp("outer start"));
    co_await inner();
    Log.push_back(Stamp("outer after inner"));
    co_await NextFrame{};
    Log.push_back(Stamp("outer end"));
  };
  const RoutineHandle h = StartRoutine(Self, outer());
  Frames(4);
  // The inner routine starts at the same time as the outer one, and the outer goes on in the very
  // frame in which the inner ends, without losing one.
  EXPECT_EQ(Log, (CallbackLog{"outer start 0.0", "inner start 0.0", "inner end 0.2", "outer after inner 0.2",
                              "outer end 0.3"}));
  EXPECT_FALSE(IsRoutineRunning(h));
}

TEST_F(RoutineTest, AFailingRoutineLogsAndEndsWithoutDisturbingOthers) {
  auto failing = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("plank stack is empty");
  };
  // Puts the throwing routine one level down, so the error has to travel through the await to the
  // outermost routine.
  auto nested = [failing]() -> Routine { co_await failing(); };
  int steps = 0;
  auto stepping = [](int& count) -> Routine {
    for (;;) {
      ++count;
      co_await NextFrame{};
    }
  };
  Log::ScopedCapture capture;
  const RoutineHandle bad = StartRoutine(Self, nested());
  StartRoutine(Self, stepping(steps));
  Frames(3);
  EXPECT_TRUE(capture->Contains(LogLevel::Error, "plank stack is empty"));
  EXPECT_FALSE(IsRoutineRunning(bad));
  // One step at the start and one in each of three frames: the failure next to it cost no step.
  EXPECT_EQ(steps, 4);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  Object.SetActive(false);
  Log::ScopedCapture capture;
  int destroyed = 0;
  const RoutineHandle h = StartRoutine(Self, Guarded(destroyed));
  EXPECT_TRUE(h.IsNull());
  EXPECT_EQ(destroyed, 0);  // the body never ran, so its guard was never made
  EXPECT_TRUE(capture->Contains(LogLevel::Warning, "inactive"));
  // Delayed calls follow the same rule, even with no delay.
  EXPECT_TRUE(Invoke(Self, &Owner::Ping, 0.0).IsNull());
}

TEST_F(RoutineTest, AStoppedRoutineThatIsRunningEndsAtItsNextWait) {
  int after = 0;
  RoutineHandle self;
  auto stopsItself = [&]() -> Routine {
    StopRoutine(self);
    ++after;  // the rest of this step still runs
    co_await NextFrame{};
    ++after;
  };
  auto wrapper = [&]() -> Routine {
    // The handle is assigned only once StartRoutine returns, which is after the first step.
    // Waiting a frame makes sure it is set before it is used.
    co_await NextFrame{};
    co_await stopsItself();
  };
  // `self` is known by the time the routine stops itself, a frame after it started.
  Invoke(
      Self, [&] { self = StartRoutine(Self, wrapper()); }, 0.0);
  Frames(4);
  // The step after the wait never runs, although the stop was asked for from a routine awaited by
  // the one being stopped.
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(IsRoutineRunning(self));
}

}  // namespace
}  // namespace Tests
