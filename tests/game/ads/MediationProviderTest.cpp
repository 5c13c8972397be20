// The mediation provider over the local ad network: retries of failed loads
// after 2, 4, 8 ... seconds of game time, the ad-unit switches, the banner's
// late start, and the analytics record of every check and outcome.
#include "game/ads/OrvaneMediationAdsProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/MediationSdk.h"
#include "game/analytics/StateData.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace Modules::OrvanePack::Ads {
namespace {

using StateData::AdsStateData;

// Keeps each ad event as "kind type result", read from the record at the call.
class RecordingAnalytics final : public Analytics::IAnalyticsService {
 public:
  std::vector<std::string> Events;
  // These three calls are recorded. The level events and the On... calls are ignored, so a
  // provider that used them instead would leave Events unchanged.
  void SendAdStartedEvent() override { Keep("started"); }
  void SendAdWatchEvent() override { Keep("watch"); }
  void SendAdAvailableEvent() override { Keep("available"); }
  void SendLevelCompletedEvent() override {}
  void SendLevelStartedEvent() override {}
  void CollectSessionStateDataFromProviders() override {}
  void CollectAdsStateDataFromProviders() override {}
  void OnVideoAdsAvailable(const std::string&, const std::string&, const std::string&, bool) override {}
  void OnVideoAdsStarted(const std::string&, const std::string&, const std::string&, bool) override {}
  void OnVideoAdsWatch(const std::string&, const std::string&, const std::string&, bool) override {}
  void OnPaymentSucceed(const std::string&, const std::string&, float, const std::string&) override {}
  void OnRateUs(const std::string&, int) override {}
  void OnLevelStart(int, const std::string&, int, const std::string&, int, bool, const std::string&) override {}
  void OnLevelFinish(int, const std::string&, int, const std::string&, int, bool, const std::string&,
                     const std::string&, int, int, int) override {}
  void OnTutorial(const std::string&) override {}
  void OnTechincal(const std::string&, bool) override {}
  void OnLevelUp(int) override {}
  void OnError(const std::string&, const std::string&, const std::string&) override {}
  void OnSkinUnlock(const std::string&, const std::string&, const std::string&, const std::string&) override {}

 private:
  // The type and result are not passed in but read from the static AdsStateData. The provider must
  // fill both before it calls a Send method, or the line shows the values of an earlier event.
  void Keep(const char* kind) {
    Events.push_back(std::string(kind) + " " + AdTypeToString(AdsStateData::AdType) + " " +
                     AdResultsToString(AdsStateData::Result));
  }
};

class Provider : public ::testing::Test {
 protected:
  void SetUp() override {
    // The SDK object is shared by the whole process, so it is reset on both sides of a test to
    // keep units and handlers from leaking into the next one.
    sdk.Reset();
    Engine::Sdk::PrivacyConsent::Store(Engine::Sdk::ConsentAnswer::Accepted);
    units->InterstitialActive = true;
    units->InterstitialAdUnitID = "int";
    units->RewardedActive = true;
    units->RewardedAdUnitID = "rew";
    units->BannerActive = true;
    units->BannerAdUnitID = "ban";
    // The config holds the same object as `units`, so a test can still switch a unit off after
    // SetUp, as long as it does so before Start.
    config->AndroidAdUnits.Target = units;
    // Each simulated load takes this long. It is the 0.1 added to the waits in the retry test.
    config->NetworkLoadSeconds = 0.1f;
  }
  void TearDown() override { sdk.Reset(); }
  // Kept out of SetUp so that a test can change the units, the config and the SDK handlers first.
  void Start() { provider.Init(config, analytics); }
  // Game time and real time together, as in the game's frames.
  void Run(double seconds) {
    // The small margin absorbs the rounding of repeated additions, which could otherwise add a
    // step. Run(0.1) makes two steps, at t = 0 and t = 0.05.
    constexpr double dt = 0.05;
    for (double t = 0.0; t < seconds - 1e-9; t += dt) {
      // The clock moves first so that routines waiting on game time see the new time in this step.
      // What the SDK reports in Update reaches those routines in the next step at the earliest.
      clock.Tick(dt);
      scene.RunRoutinesAndTweens();
      sdk.Update(nullptr, dt);
    }
  }

  BaseAds::Tests::StoreInTempDir store;
  Engine::Sdk::MediationSdk& sdk = Engine::Sdk::Mediation();
  Engine::GameClock clock;
  // Takes the clock by reference, so it must be declared after it. The provider below lives in
  // this scene.
  Engine::Scene scene{clock};
  OrvaneMediationAdsProvider& provider = scene.CreateObject("Ads").AddComponent<OrvaneMediationAdsProvider>();
  std::shared_ptr<OrvaneMediationPlatformIDs> units = std::make_shared<OrvaneMediationPlatformIDs>();
  std::shared_ptr<OrvaneMediationAdsConfig> config = std::make_shared<OrvaneMediationAdsConfig>();
  std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

// Attempts count from one. The delay is two to the power of the attempt, so attempt 3 waits 8
// seconds, and from attempt 4 on it stays at 16.
TEST(RetryDelayTest, DoublesFromTwoUpToSixteenSeconds) {
  const double expected[] = {2, 4, 8, 16, 16, 16};
  for (int n = 1; n <= 6; ++n) EXPECT_DOUBLE_EQ(OrvaneMediationAdsProvider::RetryDelay(n), expected[n - 1]) << n;
}

TEST_F(Provider, FailedLoadsAreRetriedAfterTwoFourAndEightSecondsAndASuccessStartsOver) {
  // One entry is used per load, and 0 stands for success: three failures, a success, then one more
  // failure for the reload after the ad is closed.
  config->NetworkFailureSequence = {204, 204, 204, 0, 204};
  // With the other units off, the interstitial's loads are the only ones to draw on the sequence.
  units->RewardedActive = false;
  units->BannerActive = false;
  std::vector<double> failedAt;
  double loadedAt = -1.0;
  sdk.OnInterstitialLoadFailed.Add([&](const std::string&, int) { failedAt.push_back(clock.Time()); });
  sdk.OnInterstitialLoaded.Add([&](const std::string&) { loadedAt = clock.Time(); });
  Start();
  // The waits of 2, 4 and 8 seconds plus four loads of 0.1 come to about 14.4 seconds, so 20
  // leaves room for the success.
  Run(20.0);
  ASSERT_EQ(failedAt.size(), 3u);
  // The gap between two failures is the wait plus the next load. The tolerance of 0.11 allows for
  // about two steps of 0.05.
  EXPECT_NEAR(failedAt[1] - failedAt[0], 2.0 + 0.1, 0.11);
  EXPECT_NEAR(failedAt[2] - failedAt[1], 4.0 + 0.1, 0.11);
  EXPECT_NEAR(loadedAt - failedAt[2], 8.0 + 0.1, 0.11);
  EXPECT_EQ(provider.InterstitialRetryAttempt(), 0);

  // Shown and closed: the reload fails, and the wait is two seconds again.
  sdk.ShowInterstitial("int");
  Run(config->NetworkCloseButtonSeconds + 0.1);
  sdk.CloseAd();
  // Long enough for the 0.1-second reload to fail, but short of the two-second retry, so the
  // attempt count is caught at 1.
  Run(0.5);
  EXPECT_EQ(provider.InterstitialRetryAttempt(), 1);
  ASSERT_EQ(failedAt.size(), 4u);
  // Together with the 0.5 above this gives 2.5 seconds, which covers the failed load, the
  // two-second wait and the second load, about 2.2 in all.
  Run(2.0);
  EXPECT_TRUE(sdk.IsInterstitialReady("int"));
}

TEST_F(Provider, AnUnusedInterstitialUnitIsNeverReadyAndReportsNotAvailable) {
  units->InterstitialActive = false;
  Start();
  Run(1.0);
  // Start has already had its chance to load. Asking directly as well shows that the load method
  // itself respects the switch.
  provider.LoadInterstitial();
  Run(1.0);
  EXPECT_FALSE(provider.InterstitialAvailable());
  // The availability check above writes an event of its own, so the last entry is its answer.
  EXPECT_EQ(analytics->Events.back(), "available interstitial not_available");
  EXPECT_TRUE(sdk.Units().size() == 2u) << "only the rewarded and banner units were touched";
}

TEST_F(Provider, ABannerRequestBeforeTheSdkIsUpIsIgnoredButTheDefaultSwitchShowsItLater) {
  config->ShowBannerByDefault = true;
  Start();
  // No frame has run since Init, so the SDK is not up yet and this request is dropped rather than
  // kept for later. The banner seen after Run comes from the default switch.
  provider.SetBanner(true);
  EXPECT_FALSE(provider.BannerInitialized());
  Run(1.0);
  EXPECT_TRUE(provider.BannerInitialized());
  EXPECT_TRUE(sdk.IsBannerShowing());
  // The whole list is searched because the other two units are active too and may add events in
  // the same second.
  EXPECT_NE(std::find(analytics->Events.begin(), analytics->Events.end(), "watch banner watched"),
            analytics->Events.end())
      << "a banner load is a watch event";
}

TEST_F(Provider, ARewardedAdWatchedToTheEndReportsOneWatchEventAndNotifiesTheReward) {
  // With the other units off, the events recorded below can come from the rewarded ad alone.
  units->InterstitialActive = false;
  units->BannerActive = false;
  Start();
  Run(1.0);
  std::vector<bool> rewards;
  provider.SubscribeOnShowRewardedAd([&](bool r) { rewards.push_back(r); });
  ASSERT_TRUE(provider.RewardedAvailable());
  // Cleared after the availability check, because that check records an event too and would spoil
  // the exact comparison below.
  analytics->Events.clear();
  provider.ShowRewarded();
  // The ad runs for its full length before it is closed, as the reward depends on watching to the
  // end.
  Run(sdk.Settings().RewardedSeconds + 0.1);
  sdk.CloseAd();
  Run(0.1);
  // The exact list also guards against double reporting: earning the reward and closing the ad
  // must not each give a watch event.
  EXPECT_EQ(analytics->Events, (std::vector<std::string>{"started rewarded start", "watch rewarded watched"}));
  EXPECT_EQ(rewards, std::vector<bool>{true});
}

TEST_F(Provider, AnInterstitialClosedGivesAStartAndAWatchEventAndTheNotification) {
  units->RewardedActive = false;
  units->BannerActive = false;
  Start();
  Run(1.0);
  int shown = 0;
  // Unlike the rewarded callback this one has no argument, so the test counts the calls to show
  // that closing notifies once.
  provider.SubscribeOnShowInerstitialAd([&] { ++shown; });
  ASSERT_TRUE(provider.InterstitialAvailable());
  analytics->Events.clear();
  provider.ShowInterstitial();
  // The ad is closed just after the configured close-button time, and the short run that follows
  // lets the result reach the provider.
  Run(config->NetworkCloseButtonSeconds + 0.1);
  sdk.CloseAd();
  Run(0.1);
  EXPECT_EQ(analytics->Events, (std::vector<std::string>{"started interstitial start", "watch interstitial watched"}));
  EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace Modules::OrvanePack::Ads
