// The ads façade: keeps the persistent no-ads flag and its per-type rules,
// forwards queries and shows to the current provider, re-raises the provider's
// two notifications, and queues completion actions for AdActionsDispatcher.
#pragma once

#include <memory>

#include "engine/scene/Handles.h"
#include "game/ads/IAdsProvider.h"
#include "game/ads/NoAds.h"

namespace Modules::BaseAds {

class BaseAdsService : public IAdsService {
 public:
  // PrefsStore key of the no-ads flag (1 = no ads).
  static inline const char* NO_ADS_SAVE_KEY = "ba_no_ads";
  static const char* const MissingProviderError;

  BaseAdsService(std::shared_ptr<AdActionStorage> storage, IAdsProvider* adsProvider, NoAdsMode noAdsMode);
  // Interstitial and banner off under no-ads, rewarded on.
  BaseAdsService(std::shared_ptr<AdActionStorage> storage, IAdsProvider* adsProvider);
  ~BaseAdsService() override;

  void SetProvider(IAdsProvider* provider) override;
  void ShowInterstitial() override;
  void ShowInterstitial(std::shared_ptr<IAdAction> onComplete) override;
  void ShowRewarded() override;
  void ShowRewarded(std::shared_ptr<IAdAction> onComplete) override;
  void SetBanner(bool active) override;
  bool InterstitialAvailable() override;
  bool RewardedAvailable() override;
  void SetNoAds(bool adsDisabled) override;
  bool GetNoAdsStatus() override { return _noAds; }
  bool IsBannerActive() override { return _bannerActive; }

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

 private:
  bool ProviderCheck() const;
  // False once a provider that is a scene component has been destroyed with its scene.
  bool ProviderAlive() const;
  void Load();
  void Save();
  void OnProviderInterstitial();
  void OnProviderRewarded(bool hasReward);

  std::shared_ptr<AdActionStorage> _storage;
  NoAdsMode _noAdsMode;
  bool _noAds = false;
  bool _bannerActive = false;
  IAdsProvider* _provider = nullptr;
  bool _hasProvider = false;
  // Set when the provider is a scene component: at program exit the scene goes
  // before this service, and a dead provider must not be called to unsubscribe.
  Engine::AnyComponentHandle _providerComponent;
  bool _providerIsComponent = false;
  uint64_t _rewardedToken = 0;
  uint64_t _interstitialToken = 0;
  bool _hasRewardedAction = false;
  std::shared_ptr<IAdAction> _rewardedAction;
  bool _hasInterstitialAction = false;
  std::shared_ptr<IAdAction> _interstitialAction;
};

}  // namespace Modules::BaseAds
