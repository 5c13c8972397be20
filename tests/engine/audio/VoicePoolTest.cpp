// The cue voices: free voices first, then the one that has played longest.
#include "engine/audio/VoicePool.h"

#include <gtest/gtest.h>

namespace {

TEST(VoicePool, TakesFreeVoicesThenStealsTheOldest) {
  Engine::VoicePool pool(3);
  EXPECT_EQ(pool.Take(), 0);
  EXPECT_EQ(pool.Take(), 1);
  EXPECT_EQ(pool.Take(), 2);
  EXPECT_EQ(pool.BusyCount(), 3);
  // All busy: the first taken goes, then the next oldest.
  EXPECT_EQ(pool.Take(), 0);
  EXPECT_EQ(pool.Take(), 1);
  // A voice that finished is used before any is stolen.
  pool.Release(2);
  EXPECT_FALSE(pool.Busy(2));
  EXPECT_EQ(pool.Take(), 2);
  EXPECT_EQ(pool.Take(), 0);  // 0 was retaken before 1 and 2
  pool.Release(-1);           // out of range: ignored
  pool.Release(7);
  EXPECT_EQ(pool.BusyCount(), 3);
}

TEST(VoicePool, AnEmptyPoolGivesNoVoice) {
  Engine::VoicePool pool(0);
  EXPECT_EQ(pool.Take(), -1);
}

}  // namespace
