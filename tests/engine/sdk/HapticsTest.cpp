// Haptics without a controller: every call is seen, and none of them fails.
#include "engine/sdk/Haptics.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

TEST(HapticsTest, CallsAreRecordedInOrderAndReachTheListener) {
  Haptics haptics;
  haptics.SetDeviceEnabled(false);
  std::vector<HapticEvent> heard;
  haptics.SetListener([&](const HapticEvent& e) { heard.push_back(e); });
  haptics.PlayImpact(ImpactStyle::Soft);
  haptics.PlayImpact(ImpactStyle::Medium);
  haptics.PlaySuccess({.GamepadRumble = false});
  const std::vector<HapticEvent> expected = {
      {HapticPattern::Impact, ImpactStyle::Soft, false},
      {HapticPattern::Impact, ImpactStyle::Medium, false},
      {HapticPattern::Success, ImpactStyle::Medium, false},
  };
  EXPECT_EQ(haptics.History(), expected);
  EXPECT_EQ(heard, expected);
  haptics.ClearHistory();
  EXPECT_TRUE(haptics.History().empty());
}

TEST(HapticsTest, NoControllerIsNotAnError) {
  // The real device path: SDL's controller support starts lazily and finds nothing here.
  Haptics haptics;
  haptics.PlayImpact(ImpactStyle::Medium);
  haptics.PlaySuccess();
  ASSERT_EQ(haptics.History().size(), 2u);
  EXPECT_FALSE(haptics.History()[0].Rumbled);
  EXPECT_FALSE(haptics.History()[1].Rumbled);
}

}  // namespace
