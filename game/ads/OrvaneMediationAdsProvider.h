// The production ads provider over the mediation SDK: ad units from its
// settings, endless retries of failed loads (2, 4, 8, 16, 16, ... seconds of game
// time), an analytics report for every availability check and ad outcome, and
// the two provider notifications. Also the button that opens the SDK's test screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "engine/ui/Button.h"
#include "game/ads/IAdsProvider.h"
#include "game/ads/OrvaneMediationAdsConfig.h"
#include "game/analytics/AnalyticsEnums.h"
#include "game/analytics/IAnalyticsService.h"

namespace Modules::OrvanePack::Ads {

class OrvaneMediationAdsProvider : public Engine::SceneComponent, public BaseAds::IAdsProvider {
 public:
  static void Describe(Engine::FieldList<OrvaneMediationAdsProvider>&) {}
  ~OrvaneMediationAdsProvider() override;

  // Seconds before the n-th retry in a row (n from 1): 2^min(4, n).
  static double RetryDelay(int attempt);

  void Init(std::shared_ptr<const OrvaneMediationAdsConfig> adsConfig,
            std::shared_ptr<Analytics::IAnalyticsService> analytics);

  void ShowInterstitial() override;
  void ShowRewarded() override;
  void SetBanner(bool active) override;
  bool InterstitialAvailable() override;
  bool RewardedAvailable() override;
  uint64_t SubscribeOnShowRewardedAd(BaseAds::RewardedAdCallback callback) override {
    return OnShowRewardedAd.Add(std::move(callback));
  }
  void UnsubscribeOnShowRewardedAd(uint64_t token) override { OnShowRewardedAd.Remove(token); }
  uint64_t SubscribeOnShowInerstitialAd(BaseAds::InterstitialAdCallback callback) override {
    return OnShowInerstitialAd.Add(std::move(callback));
  }
  void UnsubscribeOnShowInerstitialAd(uint64_t token) override { OnShowInerstitialAd.Remove(token); }

  void LoadInterstitial();
  void LoadRewardedAd();

  BaseAds::RewardedNotification OnShowRewardedAd;
  BaseAds::InterstitialNotification OnShowInerstitialAd;

  int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
  int RewardedRetryAttempt() const { return rewardedRetryAttempt; }
  bool BannerInitialized() const { return bannerInitalized; }

 private:
  const OrvaneMediationPlatformIDs& Units() const;
  void OnSdkInitialized();
  void SetUpBanner();
  void SetUpInterstitials();
  void SetUpRewarded();
  void Record(AdTypes type, AdResults result);
  void Retry(int& attempts, void (OrvaneMediationAdsProvider::*load)());
  void Unsubscribe();

  std::shared_ptr<Analytics::IAnalyticsService> _analytics;
  std::shared_ptr<const OrvaneMediationAdsConfig> _adsConfig;
  std::shared_ptr<const OrvaneMediationPlatformIDs> _adUnitsInfo;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  bool receivedReward = false;
  bool bannerInitalized = false;
  std::vector<std::function<void()>> _unsubscribe;
};

class MediationDebuggerCallButton : public Engine::SceneComponent {
 public:
  Engine::ComponentHandle<Engine::Ui::Button> _targetButton;
  static void Describe(Engine::FieldList<MediationDebuggerCallButton>& f) {
    f.Field("_targetButton", &MediationDebuggerCallButton::_targetButton);
  }

 protected:
  void Awake() override;
};

}  // namespace Modules::OrvanePack::Ads
