// The default tracker services: catalogue loops, whole-second timer, truncated
// progress and the persisted count of level starts.
#include "game/analytics/TrackerServices.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/PrefsStore.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace Modules::OrvanePack::StateTrackers {
namespace {

// The loop count is the level number divided by the catalogue size, rounded down: with 10 levels,
// 25 gives 2. Levels count as random from the first number past the list, so 9 is still listed and
// 10 is not.
TEST(LevelInfoProviderTest, LoopsAndRandomnessFollowTheCatalogueSize) {
  Tests::StoreInTempDir store;
  LevelInfoProvider info(Tests::Catalogue(10));
  struct Case {
    int Number, Loop;
    bool Random;
  } cases[] = {{0, 0, false}, {9, 0, false}, {10, 1, true}, {25, 2, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(info.GetLoopCount(c.Number), c.Loop) << c.Number;
    EXPECT_EQ(info.IsRandomlyAsigned(c.Number), c.Random) << c.Number;
  }
  // Names are looked up by the number as given, without the step to a one-based level that the
  // reported lines show.
  EXPECT_EQ(info.GetLevelName(1), "levels/level_1.json") << "the name is the catalogue's entry at the number given";
  EXPECT_EQ(info.GetLevelDifficulty(3), "normal");
  EXPECT_EQ(info.GetLevelType(3), "normal");
  // Without a floor of one level the loop count would divide by zero. With it, level 3 gives 3 / 1
  // = 3.
  LevelInfoProvider empty(std::make_shared<LevelSpawner::LevelsCollection>());
  EXPECT_EQ(empty.GetLoopCount(3), 3) << "an empty catalogue counts as one level";
  EXPECT_EQ(empty.GetLevelName(0), "");
}

TEST(LevelTimerTest, ReportsWholeSecondsOfGameTimeRunningOrStopped) {
  // Lets single ticks of up to 30 seconds through uncut. The default is restored at the end of the
  // test because other tests share this clock.
  Engine::Clock().SetMaxDeltaTime(100.0);
  LevelTimer timer;
  timer.LevelStarted();
  Engine::Clock().Tick(5.5);
  EXPECT_EQ(timer.GetCurrentTime(), 5) << "while running";
  // Fractions are kept between readings: 5.5 + 7.2 = 12.7 reads as 12 once stopped, and the 30
  // seconds ticked afterwards add nothing.
  Engine::Clock().Tick(7.2);
  timer.LevelCompleted();
  Engine::Clock().Tick(30.0);
  EXPECT_EQ(timer.GetCurrentTime(), 12) << "stopped 12.7 s after the start";
  Engine::Clock().SetMaxDeltaTime(Engine::GameClock::DefaultMaxDeltaTime);
}

TEST(LevelProgressTest, ProgressIsTruncatedToWholePercent) {
  LevelProgressProviderService progress;
  // 0.999 must give 99, not 100, so that a round which is not quite finished never reports as
  // complete. The order matters as well: the last value, 0.505, leaves the 50 that the next check
  // expects.
  for (auto [value, percent] : {std::pair{0.999f, 99}, {1.0f, 100}, {0.0f, 0}, {0.505f, 50}}) {
    progress.SetProgress(value);
    EXPECT_EQ(progress.GetProgress(), percent) << value;
  }
  // An unsuccessful end keeps the progress reached, a successful one sets it to 100, and a new
  // start returns it to 0.
  progress.OnLevelCompleted(false);
  EXPECT_EQ(progress.GetProgress(), 50);
  progress.OnLevelCompleted(true);
  EXPECT_EQ(progress.GetProgress(), 100);
  progress.OnLevelStarted();
  EXPECT_EQ(progress.GetProgress(), 0);
}

// Covers the count across two provider objects, with the second standing for the next run of the
// game.
TEST(LevelStartsTest, TheCountIsSavedAtOnceAndReadBackByTheNextRun) {
  Tests::StoreInTempDir store;
  {
    LevelStartsProviderService starts;
    EXPECT_EQ(starts.GetLevelStart(), 0);
    starts.RegisterLevelStart();
    starts.RegisterLevelStart();
  }
  // The store's file, opened on its own, already has it: the write was flushed.
  auto file = Engine::PrefsStore::Open(store.Dir / "prefs.db");
  EXPECT_EQ(file->GetInt(LevelStartsProviderService::LEVEL_STARTS_SAVE_KEY), 2);
  // Closes the separately opened store before the next provider uses the shared one.
  file.reset();
  LevelStartsProviderService next;
  EXPECT_EQ(next.GetLevelStart(), 2);
  next.SetLevelStarts(40);
  // The key is spelled out here on purpose: renaming it would make the constant and this text
  // disagree, and counts already saved by players would no longer be found.
  EXPECT_EQ(Engine::Prefs::Store().GetInt("OP_ST_LSP_recorded_starts"), 40);
}

// One stored value lies above the range and one below it. The large one is cut to MaxStarts and
// stays there when a start is added, which also avoids integer overflow; -7 becomes 0, so the
// added start gives 1.
TEST(LevelStartsTest, ADamagedStoredCountIsBroughtIntoRangeAndStopsAtItsTop) {
  Tests::StoreInTempDir store;
  for (int stored : {2147483647, -7}) {
    Engine::Prefs::Store().SetInt(LevelStartsProviderService::LEVEL_STARTS_SAVE_KEY, stored);
    // Capturing begins before the provider exists, so a warning given while the stored value is
    // loaded is counted too. One warning is expected for each damaged value.
    Engine::Log::ScopedCapture capture;
    LevelStartsProviderService starts;
    starts.RegisterLevelStart();
    EXPECT_EQ(starts.GetLevelStart(), stored < 0 ? 1 : LevelStartsProviderService::MaxStarts) << stored;
    EXPECT_EQ(capture->Count(Engine::LogLevel::Warning), 1u) << stored;
  }
}

TEST(SmallTrackersTest, CounterResultAndLevelKeepWhatTheyAreTold) {
  ContinueForAdCounter counter;
  counter.IncreaseCounter();
  counter.IncreaseCounter();
  EXPECT_EQ(counter.GetContinueForAdAmount(), 2);
  counter.ResetCounter();
  EXPECT_EQ(counter.GetContinueForAdAmount(), 0);
  LevelResultProvider result;
  // A provider that has been told nothing reports LevelCompleted, so callers cannot tell "not set"
  // from a real completion.
  EXPECT_EQ(result.GetResult(), LevelResults::LevelCompleted);
  result.SetLevelResult(LevelResults::LevelRestarted);
  EXPECT_EQ(result.GetResult(), LevelResults::LevelRestarted);
}

}  // namespace
}  // namespace Modules::OrvanePack::StateTrackers
