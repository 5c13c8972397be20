// The ads service: the no-ads flag and its per-type rules, the provider check,
// the relayed notifications, and the completion-action queue with its dispatcher.
#include "game/ads/BaseAdsService.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/ads/AdActionsDispatcher.h"
#include "game/ads/FakeAdsProvider.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace Modules::BaseAds {
namespace {

using Tests::RecordingProvider;

// Appends its tag to a shared log when dispatched.
class TagAction final : public IAdAction {
 public:
  // The log is held by reference, so the vector must outlive the action, including while a storage
  // still queues it.
  TagAction(std::vector<int>& log, int tag) : _log(log), _tag(tag) {}
  void Dispatch(Engine::Ecs::World&) override { _log.push_back(_tag); }

 private:
  std::vector<int>& _log;
  int _tag;
};

// A service made inside a test body is destroyed before these members, so the provider is still
// alive when the service unsubscribes from it.
class AdsService : public ::testing::Test {
 protected:
  Tests::StoreInTempDir store;
  RecordingProvider provider;
  std::shared_ptr<AdActionStorage> storage = std::make_shared<AdActionStorage>();
  std::vector<int> ran;
};

TEST_F(AdsService, UnderNoAdsTheDefaultRulesStopInterstitialsAndTheBannerButNotRewarded) {
  BaseAdsService service(storage, &provider);
  service.SetNoAds(true);
  service.ShowInterstitial(std::make_shared<TagAction>(ran, 1));
  service.ShowInterstitial();
  service.SetBanner(true);
  service.ShowRewarded(std::make_shared<TagAction>(ran, 2));
  // The first entry comes from SetNoAds(true), the second from SetBanner(true), which reaches the
  // provider turned into false. The two interstitials leave no entry, since they never get that
  // far.
  EXPECT_EQ(provider.Calls, (std::vector<std::string>{"SetBanner(false)", "SetBanner(false)", "ShowRewarded"}))
      << "SetNoAds(true) hides the banner itself";
  EXPECT_FALSE(service.IsBannerActive());
  EXPECT_TRUE(service.InterstitialAvailable()) << "the provider's answer, whatever no-ads says";
  EXPECT_EQ(Engine::Prefs::Store().GetInt(BaseAdsService::NO_ADS_SAVE_KEY), 1);
}

TEST_F(AdsService, NoAdsWithRewardedOffRunsTheCompletionAtTheNextDispatchWithoutAnAd) {
  BaseAdsService service(storage, &provider,
                         NoAdsMode(NoAdsBehaviour::disabled, NoAdsBehaviour::disabled, NoAdsBehaviour::disabled));
  service.SetNoAds(true);
  // Switching no-ads on can itself call the provider to hide the banner, so the record is emptied
  // to leave only what ShowRewarded does.
  provider.Calls.clear();
  service.ShowRewarded(std::make_shared<TagAction>(ran, 7));
  EXPECT_TRUE(provider.Calls.empty());
  EXPECT_TRUE(ran.empty()) << "not inside the call";

  // The action waits in the storage that the service and the dispatcher share; running the system
  // group is what drains it.
  Engine::Ecs::World world;
  Engine::Ecs::SystemGroup root(world);
  root.Add<AdActionsDispatcher>(storage);
  root.Init();
  root.Run();
  EXPECT_EQ(ran, std::vector<int>{7});
  root.Run();
  EXPECT_EQ(ran, std::vector<int>{7}) << "each action runs once";
}

TEST_F(AdsService, TheStoredFlagIsOnlyOnWhenItIsOne) {
  // The values 2 and -1 tell a comparison with 1 from a plain non-zero test. Each pass writes the
  // store first and then builds a new service, so no earlier service's state can answer for it.
  for (auto [stored, noAds] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
    Engine::Prefs::Store().SetInt(BaseAdsService::NO_ADS_SAVE_KEY, stored);
    BaseAdsService service(storage, &provider);
    EXPECT_EQ(service.GetNoAdsStatus(), noAds) << stored;
  }
}

TEST_F(AdsService, NoAdsWithTheBannerRuleEnabledLeavesTheBannerAsItWas) {
  BaseAdsService service(storage, &provider,
                         NoAdsMode(NoAdsBehaviour::disabled, NoAdsBehaviour::enabled, NoAdsBehaviour::enabled));
  service.SetBanner(true);
  service.SetNoAds(true);
  EXPECT_TRUE(service.IsBannerActive());
  // The single entry is the explicit SetBanner(true): with this rule, SetNoAds(true) sends the
  // provider nothing about the banner.
  EXPECT_EQ(provider.Calls, std::vector<std::string>{"SetBanner(true)"});
  service.SetNoAds(false);
  EXPECT_TRUE(service.IsBannerActive());
}

TEST_F(AdsService, KeptCompletionsRunAfterTheAdHasDoneItsPartAndNotifiesRelay) {
  BaseAdsService service(storage, &provider);
  int interstitials = 0;
  std::vector<bool> rewards;
  service.OnShowInerstitialAd.Add([&] { ++interstitials; });
  service.OnShowRewardedAd.Add([&](bool r) { rewards.push_back(r); });
  service.ShowInterstitial(std::make_shared<TagAction>(ran, 1));
  // Set before each rewarded call because it decides that call's outcome: action 2 is dropped,
  // action 3 is kept.
  provider.RewardEarned = false;
  service.ShowRewarded(std::make_shared<TagAction>(ran, 2));
  provider.RewardEarned = true;
  service.ShowRewarded(std::make_shared<TagAction>(ran, 3));
  Engine::Ecs::World world;
  storage->DispatchActions(world);
  // The queue holds 1 and then 3, and runs newest first, which gives 3, 1.
  EXPECT_EQ(ran, (std::vector<int>{3, 1})) << "no reward, no completion";
  EXPECT_EQ(interstitials, 1);
  // Listeners hear about both rewarded ads, also the one that earned nothing; only the completion
  // depends on the reward.
  EXPECT_EQ(rewards, (std::vector<bool>{false, true}));
}

TEST_F(AdsService, WithoutAProviderEveryCallLogsTheErrorAndDoesNothing) {
  BaseAdsService service(storage, nullptr);
  // Opened after the service is built, so the four errors counted below belong to the four calls
  // alone: two queries and two commands.
  Engine::Log::ScopedCapture log;
  EXPECT_FALSE(service.InterstitialAvailable());
  EXPECT_FALSE(service.RewardedAvailable());
  service.ShowInterstitial();
  service.SetBanner(true);
  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 4u);
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error,
                            "<color=darkblue>Modules.BaseAds:</color>AdsService: Ads provider is null\nLOOK AT:"));
  // A provider can arrive late; the same service starts using it without being rebuilt.
  service.SetProvider(&provider);
  EXPECT_TRUE(service.InterstitialAvailable());
}

// At program exit the start scene's provider goes before the services that use it.
TEST_F(AdsService, AProviderDestroyedWithItsSceneIsNoLongerCalled) {
  Engine::GameClock clock;
  // Scene and service are both held by pointer so that the test can destroy them in the order it
  // needs, scene first.
  auto scene = std::make_unique<Engine::Scene>(clock);
  auto& fake = scene->CreateObject("Ads").AddComponent<FakeAdsProvider>();
  auto service = std::make_unique<BaseAdsService>(storage, &fake);
  // This destroys the component too, so the fake reference dangles from here on and the checks go
  // through the service only.
  scene.reset();
  Engine::Log::ScopedCapture log;
  EXPECT_FALSE(service->InterstitialAvailable()) << "a gone provider counts as none";
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "Ads provider is null"));
  service.reset();  // must not unsubscribe from the freed provider
}

TEST_F(AdsService, AReplacedProviderNoLongerReachesTheService) {
  RecordingProvider other;  // outlives the service, which unsubscribes from it at the end
  BaseAdsService service(storage, &provider);
  int heard = 0;
  service.OnShowInerstitialAd.Add([&] { ++heard; });
  service.SetProvider(&other);
  provider.OnInterstitial.Raise();
  other.OnInterstitial.Raise();
  // Both providers raised once, so a subscription left on the old one would make this 2.
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(provider.OnInterstitial.Count(), 0u);
}

TEST(AdActionStorageTest, AFullQueueReplacesItsNewestAndDispatchesNewestFirst) {
  std::vector<int> ran;
  AdActionStorage storage;  // capacity 4
  // With room for four, 1 to 4 fill the queue and 5 takes the place of 4. Dispatching from the
  // newest end then gives 5, 3, 2, 1.
  for (int i = 1; i <= 5; ++i) storage.RegisterAction(std::make_shared<TagAction>(ran, i));
  EXPECT_FALSE(storage.Empty);
  Engine::Ecs::World world;
  storage.DispatchActions(world);
  EXPECT_EQ(ran, (std::vector<int>{5, 3, 2, 1}));
  EXPECT_TRUE(storage.Empty);
  EXPECT_EQ(storage.Pending(), 0);
  AdActionStorage one(0);
  EXPECT_EQ(one.Capacity(), 1) << "a queue holds at least one action";
}

}  // namespace
}  // namespace Modules::BaseAds
