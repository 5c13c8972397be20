/*
 * Checks which level a counter leads to and how the counter itself is stored. Inside the list the
 * counter is a plain index; beyond it, a stored string of digits picks the level, and the string
 * repeats. The fixture keeps both values in a database file that can be closed and reopened, so a
 * result can be shown to come from disk and not from memory. Other tests plant damaged or extreme
 * values and expect usable ones back, together with a log entry.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Random.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/levels/LevelsCollection.h"
#include "tests/support/TempDir.h"

namespace {

using Modules::LevelSpawner::LevelProgressionInfo;
using Modules::LevelSpawner::LevelsCollection;

// The game's store is a real SQLite file in a temporary folder, reopened to play
// a restart of the application.
struct LevelsCollectionTest : ::testing::Test {
  Tests::TempDir Dir;

  void SetUp() override { Reopen(); }
  // Replaces the file store while the folder still exists, so code that runs later does not write
  // to a file that has gone with it.
  void TearDown() override { Engine::Prefs::Install(Engine::PrefsStore::InMemory()); }
  // Use after Prefs::Close to play a restart: the new store knows just what was written to the
  // file.
  void Reopen() { Engine::Prefs::Install(Engine::PrefsStore::Open(Dir / "prefs.db")); }

  // Each path contains its own index, so a wrong pick shows up in the failure text.
  static LevelsCollection Catalogue(int n) {
    LevelsCollection c;
    for (int i = 0; i < n; ++i) c.Levels.push_back("levels/l" + std::to_string(i) + ".json");
    return c;
  }
  static std::string Stored() { return Engine::Prefs::Store().GetString(LevelsCollection::RandomSequenceKey); }
};

TEST_F(LevelsCollectionTest, TheListComesInOrderThenTheStoredDigitsPickWithPeriod48) {
  LevelsCollection c = Catalogue(5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.Get(i), c.Levels[static_cast<size_t>(i)]);

  // Read after the first Get, because asking for a level is what draws and stores the order.
  const std::string digits = Stored();
  ASSERT_EQ(digits.size(), 48u);
  ASSERT_EQ(c.randomSequence.size(), 48u);
  EXPECT_EQ(c.Get(5), c.Levels[static_cast<size_t>((digits[5] - '0') % 5)]);
  // The digit's position is the counter modulo 48, not its distance past the list: counter 5 reads
  // digit 5, and digit 0 is first used at counter 48. The digit modulo 5 is then the level index.
  for (int counter = 5; counter < 5 + 48; ++counter) {
    EXPECT_EQ(c.Get(counter), c.Get(counter + 48)) << counter;
    EXPECT_EQ(c.Get(counter), c.Levels[static_cast<size_t>((digits[static_cast<size_t>(counter % 48)] - '0') % 5)]);
  }
}

TEST_F(LevelsCollectionTest, BeyondTheListOnlyTheFirstTenOfALongerListCanComeUp) {
  LevelsCollection c = Catalogue(14);
  for (int counter = 14; counter < 14 + 48; ++counter) {
    const std::string level = c.Get(counter);
    // One digit is at most 9, so modulo 14 leaves it unchanged and indices 10 to 13 are reached by
    // the in-order pass alone.
    const auto at = std::find(c.Levels.begin(), c.Levels.end(), level) - c.Levels.begin();
    EXPECT_LT(at, 10) << counter;
  }
}

TEST(LevelsCollectionSequenceTest, AStoredOrderIsTwelveFourDigitGroupsFrom1234To9875) {
  Engine::Random::Seed(7);
  for (int draw = 0; draw < 300; ++draw) {
    const std::string text = LevelsCollection::MakeRandomSequence();
    ASSERT_EQ(text.size(), 48u);
    // Twelve groups of four fill the 48 characters. A leading zero is ruled out, so a group keeps
    // its width of four when written as a number.
    for (size_t g = 0; g < 48; g += 4) {
      const int group = std::stoi(text.substr(g, 4));
      EXPECT_NE(text[g], '0');
      EXPECT_GE(group, 1234);
      EXPECT_LT(group, 9876);
    }
  }
}

TEST_F(LevelsCollectionTest, TheOrderSurvivesARestartAndAReinstallDrawsANewOne) {
  Engine::Random::Seed(1);
  std::vector<std::string> before;
  {
    // The scope ends this catalogue and the order it holds in memory, so the second one has to
    // read the file. Sixty counters also run past the wrap at 48.
    LevelsCollection c = Catalogue(3);
    for (int i = 0; i < 60; ++i) before.push_back(c.Get(i));
  }
  const std::string stored = Stored();
  Engine::Prefs::Close();
  Reopen();
  Engine::Random::Seed(2);  // a different draw would show if the order were made again
  {
    LevelsCollection c = Catalogue(3);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(c.Get(i), before[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(Stored(), stored);
  }

  Engine::Prefs::Store().DeleteAll();
  // A new catalogue is needed, since one already used keeps its order in memory and would not
  // notice the empty store.
  LevelsCollection fresh = Catalogue(3);
  fresh.Get(0);
  EXPECT_EQ(Stored().size(), 48u);
  EXPECT_NE(Stored(), stored);
}

TEST_F(LevelsCollectionTest, AStoredOrderIsReadAsItStandsWhateverItsLength) {
  // Twelve digits, so this order repeats after 12 counters instead of 48.
  Engine::Prefs::Store().SetString(LevelsCollection::RandomSequenceKey, "276357125345");
  LevelsCollection c = Catalogue(4);
  EXPECT_EQ(c.Get(4), c.Levels[1]);     // digit 4 is 5, and 5 mod 4 = 1
  EXPECT_EQ(c.Get(13), c.Levels[3]);    // 13 mod 12 = 1: digit 7
  EXPECT_EQ(Stored(), "276357125345");  // nothing new was drawn
}

TEST_F(LevelsCollectionTest, ADamagedStoredOrderIsReplacedWithAnErrorInsteadOfReadPastTheList) {
  // One character that is not a digit is enough to reject the whole order: a full new one is
  // stored and an error is logged.
  Engine::Prefs::Store().SetString(LevelsCollection::RandomSequenceKey, "12x4");
  Engine::Log::ScopedCapture capture;
  LevelsCollection c = Catalogue(3);
  EXPECT_EQ(c.Get(7), c.Levels[static_cast<size_t>((Stored()[7] - '0') % 3)]);
  EXPECT_EQ(Stored().size(), 48u);
  EXPECT_TRUE(capture->Contains(Engine::LogLevel::Error, "LevelsCollection:"));
}

TEST_F(LevelsCollectionTest, ADamagedOrderGoesIntoTheLogEscaped) {
  // The length of 7 is given because the text holds a zero byte; without it the string would end
  // after "12".
  Engine::Prefs::Store().SetString(LevelsCollection::RandomSequenceKey, std::string("12\0\n\x1b\"4", 7));
  Engine::Log::ScopedCapture capture;
  (void)Catalogue(3).Get(5);
  ASSERT_EQ(capture->Count(Engine::LogLevel::Error), 1u);
  const std::string line = capture->Entries()[0].Message;
  EXPECT_NE(line.find(R"("12\x00\x0a\x1b\"4")"), std::string::npos) << line;
  // With no raw zero byte or line break in the message, the damaged value cannot cut the log entry
  // short or split it.
  EXPECT_EQ(line.find('\0'), std::string::npos);
  EXPECT_EQ(line.find('\n'), std::string::npos);
}

// A damaged counter never reaches the game as is: far out of range it would
// overflow on "Level N" and on the next win.
TEST_F(LevelsCollectionTest, AStoredCounterOutOfRangeIsBroughtIntoRangeWithOneWarning) {
  struct Case {
    int Stored;
    int Read;
  };
  // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
  // The cases go past both ends of the range.
  const Case cases[] = {
      {2147483647, LevelProgressionInfo::MaxLevel},
      {LevelProgressionInfo::MaxLevel + 1, LevelProgressionInfo::MaxLevel},
      {-7, 0},
      {-2147483647 - 1, 0},
  };
  for (const Case& c : cases) {
    Engine::Prefs::Store().SetInt(LevelProgressionInfo::LEVEL_SAVE_KEY, c.Stored);
    // A new capture per case, so the count of one warning belongs to this Load and not to an
    // earlier case.
    Engine::Log::ScopedCapture capture;
    LevelProgressionInfo info;
    EXPECT_EQ(info.Load().CurrentLevel, c.Read) << c.Stored;
    EXPECT_EQ(capture->Count(Engine::LogLevel::Warning), 1u) << c.Stored;
    EXPECT_TRUE(capture->Contains(Engine::LogLevel::Warning, std::to_string(c.Stored))) << c.Stored;
    // A win at the top must not leave the range again: from 0 the counter goes to 1, from MaxLevel
    // it stays there.
    info.Advance();
    EXPECT_EQ(info.CurrentLevel, std::min(c.Read + 1, LevelProgressionInfo::MaxLevel)) << c.Stored;
  }
  Engine::Prefs::Store().SetInt(LevelProgressionInfo::LEVEL_SAVE_KEY, LevelProgressionInfo::MaxLevel);
  Engine::Log::ScopedCapture capture;
  EXPECT_EQ(LevelProgressionInfo{}.Load().CurrentLevel, LevelProgressionInfo::MaxLevel);
  EXPECT_EQ(capture->Count(Engine::LogLevel::Warning), 0u) << "the top of the range is a valid counter";
}

TEST_F(LevelsCollectionTest, TheCounterIsZeroUntilSavedAndSurvivesARestart) {
  LevelProgressionInfo info;
  EXPECT_EQ(info.Load().CurrentLevel, 0);
  info.CurrentLevel = 4;
  info.Save();
  Engine::Prefs::Close();
  Reopen();
  // A new object read from the reopened file, so the 4 cannot come from info's memory.
  EXPECT_EQ(LevelProgressionInfo{}.Load().CurrentLevel, 4);
  EXPECT_EQ(Engine::Prefs::Store().GetInt(LevelProgressionInfo::LEVEL_SAVE_KEY), 4);
}

}  // namespace
