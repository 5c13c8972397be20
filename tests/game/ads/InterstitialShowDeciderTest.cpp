// Interstitial pacing: the level threshold, the swallowed first request, the
// interval of game time restarted only by shown ads and earned rewards; and the
// test provider.
#include "game/ads/InterstitialShowDecider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/ads/BaseAdsService.h"
#include "game/ads/FakeAdsProvider.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace Modules::BaseAds {
namespace {

using Tests::RecordingProvider;

// Drives the pacing rule through a real BaseAdsService, so a request travels from the decider to
// the service to the provider, and the provider's notification travels back to restart the
// interval. Time comes from the process-wide Engine::Clock(), which the tests move by hand between
// requests. A result is therefore judged from two sides: what Show returned, and how many calls
// reached the provider. Each test makes its decider before passing time, because the interval
// counts from that moment.
class Pacing : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pass moves the clock in a single tick of up to 100 seconds, so the limit on one step must
    // lie above that for the whole step to count.
    Engine::Clock().SetMaxDeltaTime(1000.0);
    Engine::Clock().SetTimeScale(1.0);
  }
  // The clock outlives the fixture, so the raised limit would otherwise carry over into later
  // tests.
  void TearDown() override { Engine::Clock().SetMaxDeltaTime(Engine::GameClock::DefaultMaxDeltaTime); }
  void Pass(double seconds) { Engine::Clock().Tick(seconds); }
  // Counts calls that reached the provider. Show can return true without an ad being shown, so its
  // result alone proves less.
  int Shown() const {
    return static_cast<int>(std::count(provider.Calls.begin(), provider.Calls.end(), "ShowInterstitial"));
  }

  // Declared first so that the temporary store is in place before the service is built, and goes
  // away after it.
  Tests::StoreInTempDir store;
  RecordingProvider provider;
  std::shared_ptr<BaseAdsService> service =
      std::make_shared<BaseAdsService>(std::make_shared<AdActionStorage>(), &provider);
};

TEST_F(Pacing, BelowTheThresholdTheFlagWaitsThenTheFirstRequestIsSwallowedAndTheIntervalCounts) {
  InterstitialShowDecider decider(30.0f, service, 2);
  decider.SetIgnoreNextShowCall(true);
  // 100 seconds exceed the 30-second interval, so the refusals that follow come from the level
  // threshold or the flag, not from time.
  Pass(100.0);
  EXPECT_FALSE(decider.Show(0));
  EXPECT_FALSE(decider.Show(1));
  EXPECT_TRUE(decider.IgnoreNextShow()) << "low levels leave the flag set";
  // Level 2 equals the threshold and counts as high enough. The flag alone refuses this call, and
  // the same call clears it.
  EXPECT_FALSE(decider.Show(2)) << "swallowed";
  EXPECT_FALSE(decider.IgnoreNextShow());
  EXPECT_TRUE(decider.Show(2));
  EXPECT_EQ(Shown(), 1);
  // 29.9 seconds fall just short of the interval and the next 0.2 make 30.1, which keeps the check
  // clear of rounding at exactly 30.
  Pass(29.9);
  EXPECT_FALSE(decider.Show(3)) << "the shown ad restarted the interval";
  Pass(0.2);
  EXPECT_TRUE(decider.Show(3));
  EXPECT_EQ(Shown(), 2);
}

TEST_F(Pacing, TheFirstAdWaitsTheIntervalFromTheDecidersCreation) {
  InterstitialShowDecider decider(30.0f, service, 0);
  // No ad has been shown yet: 29.0 seconds after creation is too early, and 30.5 is enough.
  Pass(29.0);
  EXPECT_FALSE(decider.Show(5));
  Pass(1.5);
  EXPECT_TRUE(decider.Show(5));
  EXPECT_EQ(Shown(), 1);
}

TEST_F(Pacing, ARequestWithNothingReadyPassesButLeavesTheIntervalSoTheNextOneTriesAgain) {
  InterstitialShowDecider decider(30.0f, service, 0);
  Pass(31.0);
  provider.Interstitial = false;
  const float before = decider.LastShowTime();
  // True means the pacing let the request through, not that an ad appeared. The last show time
  // stays put, so the second request passes with no further wait, and it is the one call counted.
  EXPECT_TRUE(decider.Show(4));
  EXPECT_EQ(decider.LastShowTime(), before);
  provider.Interstitial = true;
  EXPECT_TRUE(decider.Show(4));
  EXPECT_EQ(Shown(), 1);
}

TEST_F(Pacing, AnEarnedRewardRestartsTheIntervalAndOneWithoutRewardDoesNot) {
  InterstitialShowDecider decider(30.0f, service, 0);
  for (auto [earned, restarts] : {std::pair{false, false}, {true, true}}) {
    // Moving the clock before each reward makes a restart visible, since the new time must differ
    // from the old one.
    Pass(40.0);
    const float before = decider.LastShowTime();
    provider.RewardEarned = earned;
    service->ShowRewarded();
    EXPECT_EQ(decider.LastShowTime() != before, restarts) << "reward " << earned;
  }
}

TEST_F(Pacing, WithTheFakeProviderARequestShowsAndRestartsTheIntervalInTheSameCall) {
  // This clock serves the scene alone. The decider reads Engine::Clock(), the one Pass moves.
  Engine::GameClock clock;
  Engine::Scene scene(clock);
  auto& fake = scene.CreateObject("Ads").AddComponent<FakeAdsProvider>();
  auto fakeService = std::make_shared<BaseAdsService>(std::make_shared<AdActionStorage>(), &fake);
  InterstitialShowDecider decider(30.0f, fakeService, 0);
  Pass(31.0);
  Engine::Log::ScopedCapture log;
  EXPECT_TRUE(decider.Show(1));
  EXPECT_FLOAT_EQ(decider.LastShowTime(), static_cast<float>(Engine::Clock().Time()));
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Info, "FakeAds: onshowinterstitial"));
}

TEST(FakeAdsProviderTest, LogsWhatItWouldHaveDone) {
  Engine::GameClock clock;
  Engine::Scene scene(clock);
  auto& fake = scene.CreateObject("Ads").AddComponent<FakeAdsProvider>();
  std::vector<bool> rewards;
  fake.SubscribeOnShowRewardedAd([&](bool r) { rewards.push_back(r); });
  Engine::Log::ScopedCapture log;
  fake.SetBanner(false);
  // An ad that is available but unsuccessful notifies with false, while an unavailable one
  // notifies nobody. Two calls therefore leave a single entry in rewards.
  fake._sucressfullRewardedShow = false;
  fake.ShowRewarded();
  fake._rewardedAvailable = false;
  fake.ShowRewarded();
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Info, "FakeAds: banner shown:False"));
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Info, "FakeAds: on show rewarded, hasReward:False"));
  EXPECT_EQ(rewards, std::vector<bool>{false});
  EXPECT_FALSE(fake._banner);
}

}  // namespace
}  // namespace Modules::BaseAds
