// The state-tracker group in a real world: what each state's entry reports, in
// which order the group is built, and the round results made later in the
// frame than the group, which are reported once, in the next frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Clock.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "game/ads/InterstitialShowDecider.h"
#include "game/analytics/OrvaneAnalyticsService.h"
#include "game/analytics/StateTrackSystemsBuilder.h"
#include "game/analytics/TrackSystems.h"
#include "game/game_flow/GameStates.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace Modules::OrvanePack::StateTrackers {
namespace {

using namespace Modules::EventGroup;
using Engine::Ecs::SystemGroup;

// Runs a test's call at its place in the frame (after the tracker group).
class LateInFrame final : public Engine::Ecs::IRunSystem {
 public:
  // The callable is held by reference, so the system sees whatever the fixture last stored in
  // `late` without being registered again.
  explicit LateInFrame(std::function<void()>& call) : _call(call) {}
  void Run() override {
    // The exchange empties the slot before the call runs, so one stored call fires once, even if
    // the group runs again without a new one.
    if (_call) std::exchange(_call, nullptr)();
  }

 private:
  std::function<void()>& _call;
};

// Fixture that runs the tracker group with one recording receiver behind the analytics service.
// Tests enter states either between frames or through the late system, then compare the text lines
// in `log`.
class Trackers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests tick the clock by up to 12.7 seconds at once. The larger limit lets such a step
    // count in full, and since the clock is shared by the whole process, TearDown puts the default
    // back.
    Engine::Clock().SetMaxDeltaTime(100.0);
    Tests::BindDefaultTrackers(container, Tests::Catalogue(10));
    container.Bind<Analytics::IAnalyticsService>(std::make_shared<Analytics::OrvaneAnalyticsService>(
        Analytics::OrvaneAnalyticsService::ReceiverList{std::make_shared<Tests::RecordingReceiver>(log)}));
    container.Bind<BaseAds::InterstitialShowDecider>(decider);
    container.Init();
  }
  void TearDown() override { Engine::Clock().SetMaxDeltaTime(Engine::GameClock::DefaultMaxDeltaTime); }

  // The root group as the game has it: trackers, a later system, the end of frame.
  void Start() {
    // The progress object is handed over before Init and stays shared with the fixture, so a test
    // can set CurrentLevel before it calls Start.
    root.AddService(progress);
    root.Add(std::move(builder.Build(world, container).StateTrackSystems()));
    root.Add<LateInFrame>(late);
    // The removal of StateEnter comes after the late system. A StateEnter added by a late call is
    // therefore gone before the trackers run again, so reporting a late result in the next frame
    // cannot depend on it.
    auto endFrame = std::make_unique<SystemGroup>(world, "EndFrame");
    endFrame->OneFrame<StateEnter>();
    root.Add(std::move(endFrame));
    root.Init();
  }
  // One frame; `lateCall` runs after the trackers, as the end-of-game processing does.
  void Frame(std::function<void()> lateCall = nullptr) {
    // Assigned on every frame, so a plain Frame() also clears the slot.
    late = std::move(lateCall);
    root.Run();
  }
  // Creates the state at once, outside Run, so the trackers meet it in the very next frame.
  // EnterLate defers the same call until after they have run.
  template <class S>
  void Enter() {
    StateFactory::CreateState<S>(world);
  }
  template <class S>
  std::function<void()> EnterLate() {
    return [this] { StateFactory::CreateState<S>(world); };
  }
  // Searching backwards from position 0 can only match at the start, so this counts the lines that
  // begin with "finish".
  int Finishes() const {
    return static_cast<int>(
        std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("finish", 0) == 0; }));
  }

  Tests::StoreInTempDir store;
  std::vector<std::string> log;
  Root::ContainerComponentModel::Container container;
  // The last argument is the level threshold the pacing tests rely on: level 0 stays below 2,
  // level 5 passes it.
  std::shared_ptr<BaseAds::InterstitialShowDecider> decider =
      std::make_shared<BaseAds::InterstitialShowDecider>(30.0f, nullptr, 2);
  std::shared_ptr<LevelSpawner::LevelProgressionInfo> progress = std::make_shared<LevelSpawner::LevelProgressionInfo>();
  StateTrackSystemsBuilder builder;
  // Must stay above `root`, which is built from it and has to be destroyed before it.
  Engine::Ecs::World world;
  SystemGroup root{world};
  std::function<void()> late;
};

// Pins the order of the twelve systems by name: six trackers, four submitters, the ad invoker and
// finally RoundResultSeenSystem. Adding or moving a system in the builder means changing this list
// too.
TEST_F(Trackers, TheGroupHoldsTheTrackersThenTheSubmittersThenTheInvoker) {
  auto result = builder.Build(world, container);
  EXPECT_EQ(result.StateTrackSystems()->Name(), "StateTrackSystems");
  ASSERT_NE(result.Services()->AnalyticsService.get(), nullptr);
  const std::string ns = "Modules::OrvanePack::StateTrackers::";
  std::vector<std::string> expected;
  for (const char* s :
       {"ContinueForAdTrackSystem", "CurrentLevelTrackSystem", "LevelProgressTrackSystem", "LevelResultTrackSystem",
        "LevelTimerTrackSystem", "LevelStartsTrackSystem", "LevelCompletedEventSubmiter", "LevelFailedEventSubmiter",
        "LevelRestartedEventSubmiter", "LevelStartedEventSubmiter", "InterstitialAdInvoker", "RoundResultSeenSystem"})
    expected.push_back(ns + s);
  EXPECT_EQ(result.StateTrackSystems()->Describe(), expected);
  // The flags are read at each Build, so the same builder now gives ten systems instead of twelve.
  builder.AddLevelTimerTrackSystem = false;
  builder.AddShowInterstitialInvoker = false;
  EXPECT_EQ(builder.Build(world, container).StateTrackSystems()->Describe().size(), expected.size() - 2);
}

TEST_F(Trackers, WithoutAPacingRuleOrATrackerTheGroupIsNotBuilt) {
  // Has the trackers and an analytics service but no InterstitialShowDecider, so the missing rule
  // is what makes Build throw.
  Root::ContainerComponentModel::Container bare;
  Tests::BindDefaultTrackers(bare, Tests::Catalogue(3));
  bare.Bind<Analytics::IAnalyticsService>(std::shared_ptr<Analytics::IAnalyticsService>(
      std::make_shared<Analytics::OrvaneAnalyticsService>(Analytics::OrvaneAnalyticsService::ReceiverList{})));
  builder.AddShowInterstitialInvoker = false;  // the rule is fetched all the same
  EXPECT_THROW(builder.Build(world, bare), Root::ContainerComponentModel::InjectorException);
  // The reverse case: the pacing rule is bound, the trackers are not.
  Root::ContainerComponentModel::Container noTrackers;
  noTrackers.Bind<BaseAds::InterstitialShowDecider>(decider);
  EXPECT_THROW(builder.Build(world, noTrackers), Root::ContainerComponentModel::InjectorException);
}

// Follows one round from level load to result to retry, and checks that a single finish line comes
// out of it.
TEST_F(Trackers, ACompletedRoundMadeLateInTheFrameReportsOnceInTheNextFrameWithTheTrackersUpdated) {
  progress->CurrentLevel = 0;
  Enter<NextLevelState>();  // at initialisation, as GameInit does
  Start();
  Frame();
  EXPECT_TRUE(decider->IgnoreNextShow()) << "level 0 is below the threshold: the flag waits";
  Enter<GamePlayState>();  // a press between frames
  Frame();
  // CurrentLevel is zero-based while the reported number starts at 1, so index 0 gives "start 1"
  // with levels/level_0.json. The number after the file name is the count of starts.
  ASSERT_EQ(log, std::vector<std::string>{"start 1 levels/level_0.json 1 normal 0 listed normal"});
  // Time is reported in whole seconds, so 12.7 appears as 12 in the finish line below.
  Engine::Clock().Tick(12.7);
  Frame(EnterLate<RoundCompletedState>());
  EXPECT_EQ(Finishes(), 0) << "made after the trackers: not seen in its own frame";
  Frame();
  ASSERT_EQ(Finishes(), 1);
  EXPECT_EQ(log.back(), "finish 1 levels/level_0.json 1 normal 0 listed normal completed 12 100 0");
  // Idle frames show that the result is not sent again while the round stays completed. The retry
  // that follows must not add a "restarted" line for a round that has already finished.
  for (int i = 0; i < 5; ++i) Frame();
  Enter<RestartRoundState>();  // the result screen's retry button
  Frame();
  EXPECT_EQ(Finishes(), 1) << "the round has reported already";
}

TEST_F(Trackers, AFailedRoundReportsFailedWithoutProgress) {
  progress->CurrentLevel = 9;
  Start();
  Enter<GamePlayState>();
  Frame();
  // 3.2 seconds are cut to 3 in the expected line, and the 0 after it is the progress of a failed
  // round, where a completed one shows 100.
  Engine::Clock().Tick(3.2);
  Frame(EnterLate<RoundFailedState>());
  Frame();
  Frame();
  ASSERT_EQ(Finishes(), 1);
  // Index 9 is the last level of the 10-level catalogue: still its first loop, listed.
  EXPECT_EQ(log.back(), "finish 10 levels/level_9.json 1 normal 0 listed normal failed 3 0 0");
}

// Here the restart comes while the round is still open, so it does produce a finish line, unlike a
// retry after a result.
TEST_F(Trackers, ARestartDuringTheRoundReportsRestartedWithItsTimeAndCountsStartsOn) {
  Start();
  Enter<GamePlayState>();
  Frame();
  Engine::Clock().Tick(12.7);
  Enter<RestartRoundState>();
  Frame();
  Enter<GamePlayState>();
  Frame();
  // Start, finish, start. The finish still carries start count 1 and the second start carries 2,
  // so the count moves on only with the new round.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], "finish 1 levels/level_0.json 1 normal 0 listed normal restarted 12 0 0");
  EXPECT_EQ(log[2], "start 1 levels/level_0.json 2 normal 0 listed normal");
}

TEST_F(Trackers, LevelTransitionsAskThePacingRuleWithTheZeroBasedLevel) {
  progress->CurrentLevel = 5;
  Start();
  // The group's initialisation raises this flag, and the first level transition past the threshold
  // uses it up. At level 0 the same transition would leave it raised.
  EXPECT_TRUE(decider->IgnoreNextShow()) << "set when the group initialises";
  Enter<NextLevelState>();
  Frame();
  EXPECT_FALSE(decider->IgnoreNextShow()) << "level 5 passes the threshold of 2: this request is swallowed";
}

}  // namespace
}  // namespace Modules::OrvanePack::StateTrackers
