// A test provider: answers from three switches, "shows" at once and logs what
// it would have done.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"
#include "game/ads/IAdsProvider.h"

namespace Modules::BaseAds {

// Being a scene component, it can be placed on the object that BaseAdsInstaller searches, and
// BaseAdsService can notice through a handle when it is destroyed.
class FakeAdsProvider : public Engine::SceneComponent, public IAdsProvider {
 public:
  bool _interstitialAvailable = true;
  bool _rewardedAvailable = true;
  // Holds the last state asked for through SetBanner; nothing is drawn.
  bool _banner = false;
  // Passed on as hasReward. Set to false, it lets the unrewarded path be tried: the service then
  // queues no completion action.
  bool _sucressfullRewardedShow = true;

  static void Describe(Engine::FieldList<FakeAdsProvider>& f) {
    // The strings are the names under which content stores the fields, so they must keep their
    // exact spelling, including that of _sucressfullRewardedShow.
    f.Field("_interstitialAvailable", &FakeAdsProvider::_interstitialAvailable);
    f.Field("_rewardedAvailable", &FakeAdsProvider::_rewardedAvailable);
    f.Field("_banner", &FakeAdsProvider::_banner);
    f.Field("_sucressfullRewardedShow", &FakeAdsProvider::_sucressfullRewardedShow);
  }

  void ShowInterstitial() override;
  void ShowRewarded() override;
  void SetBanner(bool active) override;
  bool InterstitialAvailable() override { return _interstitialAvailable; }
  bool RewardedAvailable() override { return _rewardedAvailable; }
  // The returned token is the only way to remove the callback again, so the subscriber has to keep
  // it.
  uint64_t SubscribeOnShowRewardedAd(RewardedAdCallback callback) override {
    return OnShowRewardedAd.Add(std::move(callback));
  }
  void UnsubscribeOnShowRewardedAd(uint64_t token) override { OnShowRewardedAd.Remove(token); }
  uint64_t SubscribeOnShowInerstitialAd(InterstitialAdCallback callback) override {
    return OnShowInerstitialAd.Add(std::move(callback));
  }
  void UnsubscribeOnShowInerstitialAd(uint64_t token) override { OnShowInerstitialAd.Remove(token); }

  RewardedNotification OnShowRewardedAd;
  InterstitialNotification OnShowInerstitialAd;
};

}  // namespace Modules::BaseAds
