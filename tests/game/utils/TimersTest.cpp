// Countdown components driven by their systems in a real world and group.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/utils/TimerSystems.h"

using namespace Modules::Utils;
using Engine::Ecs::Entity;
using Engine::Ecs::SystemGroup;
using Engine::Ecs::World;

namespace {

struct Marker {
  int Value = 0;
};

template <class TSystem>
struct TimerRig {
  World Ecs;
  std::shared_ptr<TimeService> Time = std::make_shared<TimeService>();
  SystemGroup Root{Ecs, "Root"};

  TimerRig() {
    Root.AddService(Time);
    Root.Add<TSystem>();
    Root.Init();
  }
  void Frame(float dt) {
    Time->DeltaTime = dt;
    Time->Time += dt;
    Root.Run();
  }
};

// Runs frames of `dt` until the entity dies; the frame number it died in, or -1.
template <class TSystem, class TTimer>
int FramesUntilDestroyed(float start, float dt, float TTimer::*field) {
  TimerRig<TSystem> rig;
  Entity e = rig.Ecs.NewEntity();
  e.Get<TTimer>().*field = start;
  for (int frame = 1; frame <= 100; ++frame) {
    rig.Frame(dt);
    if (!e.IsAlive()) return frame;
  }
  return -1;
}

struct DestroyCase {
  float Start;
  float Dt;
  int Frame;
};

}  // namespace

TEST(TimersTest, DestroyingTimersEndTheEntityInTheFrameTheyRunOut) {
  const DestroyCase cases[] = {
      {0.05f, 0.02f, 3},                    // 0.05 -> 0.03 -> 0.01 -> -0.01
      {0.0f, 0.02f, 1},                     // already out: the first pass ends it
      {0.04f, 0.02f, 2},                    // reaching exactly 0 counts as run out
      {1.0f, 0.25f, 4},  {-1.0f, 0.0f, 1},  // a paused clock still ends a spent timer
  };
  for (const DestroyCase& c : cases) {
    EXPECT_EQ((FramesUntilDestroyed<TimedDestructorSystem, DestroyTag>(c.Start, c.Dt, &DestroyTag::DestroyTime)),
              c.Frame)
        << "DestroyTag " << c.Start << " dt " << c.Dt;
    EXPECT_EQ((FramesUntilDestroyed<LiveTimeSystem, LiveTime>(c.Start, c.Dt, &LiveTime::RemainingTime)), c.Frame)
        << "LiveTime " << c.Start << " dt " << c.Dt;
  }
}

TEST(TimersTest, EveryEntityOfThePassIsVisitedWhileOthersAreDestroyed) {
  TimerRig<TimedDestructorSystem> rig;
  // Destroying swaps the last entry into the hole; without deferred filter
  // updates the swapped-in entity would be skipped.
  Entity a = rig.Ecs.NewEntity();
  Entity b = rig.Ecs.NewEntity();
  Entity c = rig.Ecs.NewEntity();
  a.Get<DestroyTag>().DestroyTime = 0.01f;
  b.Get<DestroyTag>().DestroyTime = 1.0f;
  c.Get<DestroyTag>().DestroyTime = 0.01f;
  rig.Frame(0.02f);
  EXPECT_FALSE(a.IsAlive());
  EXPECT_TRUE(b.IsAlive());
  EXPECT_FALSE(c.IsAlive());
  EXPECT_FLOAT_EQ(b.Get<DestroyTag>().DestroyTime, 0.98f);
}

TEST(TimersTest, WaitTimerGoesAwayAndItsEntityStays) {
  TimerRig<WaitTimerSystem> rig;
  Entity e = rig.Ecs.NewEntity();
  e.Get<Marker>().Value = 7;
  e.Get<WaitTimer>().RemainingTime = 0.05f;
  rig.Frame(0.02f);
  rig.Frame(0.02f);
  ASSERT_TRUE(e.Has<WaitTimer>());
  EXPECT_NEAR(e.Get<WaitTimer>().RemainingTime, 0.01f, 1e-6f);
  rig.Frame(0.02f);
  EXPECT_TRUE(e.IsAlive());
  EXPECT_FALSE(e.Has<WaitTimer>());
  EXPECT_EQ(e.Get<Marker>().Value, 7);
  rig.Frame(0.02f);  // nothing left to count: the system has no work
  EXPECT_TRUE(e.IsAlive());
}
