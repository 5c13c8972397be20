/*
 * Checks that game time is published before other systems run. The time system reads the clock
 * into a shared TimeService, and a probe in a nested group records what it finds there, through
 * normal, half-speed and paused frames. The clock must be ticked before each run.
 */
#include "game/frame/EngineTimeSystem.h"

#include <gtest/gtest.h>

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"

namespace Modules::Utils {
namespace {

using namespace Engine::Ecs;

// Records the time every later system sees during a frame.
class TimeProbe final : public IRunSystem {
 public:
  void Run() override { Seen.push_back({_time->Time, _time->DeltaTime}); }
  std::vector<std::pair<float, float>> Seen;

 private:
  Inject<TimeService> _time{this, "_time"};
};

TEST(EngineTimeSystem, LaterSystemsSeeThisFramesTime) {
  Engine::GameClock clock;
  World world;
  SystemGroup root(world);
  root.Add<EngineTimeSystem>(clock);
  auto nested = std::make_unique<SystemGroup>(world, "Game");
  TimeProbe& probe = nested->Add<TimeProbe>();
  root.Add(std::move(nested));
  // Added after the systems but before Init, when the probe's field is filled.
  root.AddService(std::make_shared<TimeService>());
  root.Init();

  clock.Tick(0.02);
  root.Run();
  clock.SetTimeScale(0.5);
  // At half speed 0.04 s counts as 0.02, so the time goes from 0.02 to 0.04.
  clock.Tick(0.04);
  root.Run();
  clock.SetTimeScale(0.0);
  clock.Tick(0.1);
  root.Run();

  ASSERT_EQ(probe.Seen.size(), 3u);
  EXPECT_FLOAT_EQ(probe.Seen[0].first, 0.02f);
  EXPECT_FLOAT_EQ(probe.Seen[0].second, 0.02f);
  EXPECT_FLOAT_EQ(probe.Seen[1].first, 0.04f);
  EXPECT_FLOAT_EQ(probe.Seen[1].second, 0.02f);
  EXPECT_FLOAT_EQ(probe.Seen[2].first, 0.04f);  // paused: game time stands still
  EXPECT_FLOAT_EQ(probe.Seen[2].second, 0.0f);
}

}  // namespace
}  // namespace Modules::Utils
