// The stored vibration choice, over a real SQLite store in a temporary folder.
#include <gtest/gtest.h>

#include "engine/core/Prefs.h"
#include "engine/core/PrefsStore.h"
#include "game/utils/VibroService.h"
#include "tests/support/TempDir.h"

using Modules::VibroService::VibroSettings;

namespace {

class VibroSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void TearDown() override { Engine::Prefs::Close(); }
  // Closes the store and opens the same file again, as a new run would.
  void Reopen() { Engine::Prefs::OpenDefault(_dir.Path()); }
  Engine::PrefsStore& Store() { return Engine::Prefs::Store(); }
  int OnDisk() const { return Engine::PrefsStore::Open(_dir / Engine::Prefs::FileName)->GetInt("vibro_enabled", -5); }

  Tests::TempDir _dir;
};

}  // namespace

TEST_F(VibroSettingsTest, FirstRunIsOnAndSetsTheGlobalFlag) {
  ASSERT_FALSE(Store().HasKey("vibro_enabled"));
  VibroSettings settings;
  EXPECT_TRUE(settings.Enabled());
  EXPECT_TRUE(VibroSettings::VibroEnabled());
}

TEST_F(VibroSettingsTest, OnlyAStoredOneMeansOn) {
  const struct {
    int Stored;
    bool On;
  } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (const auto& c : cases) {
    Store().SetInt("vibro_enabled", c.Stored);
    VibroSettings settings;
    EXPECT_EQ(settings.Enabled(), c.On) << c.Stored;
    EXPECT_EQ(VibroSettings::VibroEnabled(), c.On) << c.Stored;
  }
}

TEST_F(VibroSettingsTest, SetVibroIsStoredAndFlushedAtOnce) {
  Store().SetInt("vibro_enabled", 2);
  Store().Flush();
  VibroSettings settings;
  settings.SetVibro(!VibroSettings::VibroEnabled());  // a stored 2 reads off; toggling turns it on
  EXPECT_TRUE(VibroSettings::VibroEnabled());
  // Already on disk: a second reader of the file sees it while the store is still open.
  EXPECT_EQ(OnDisk(), 1);
  VibroSettings later;
  later.SetVibro(false);
  EXPECT_FALSE(VibroSettings::VibroEnabled());
  EXPECT_EQ(OnDisk(), 0);
  Reopen();
  EXPECT_FALSE(VibroSettings().Enabled());
}
