// The contracts of the ads module: a provider that really shows ads, and the
// service the game talks to, which puts the no-ads rules and the completion
// actions in front of an exchangeable provider.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/sdk/SdkSignal.h"
#include "game/ads/AdActions.h"

namespace Modules::BaseAds {

using RewardedAdCallback = std::function<void(bool hasReward)>;
using InterstitialAdCallback = std::function<void()>;

class IAdsProvider {
 public:
  IAdsProvider() = default;
  // A copy is another provider with a life of its own.
  IAdsProvider(const IAdsProvider&) : IAdsProvider() {}
  IAdsProvider& operator=(const IAdsProvider&) { return *this; }
  virtual ~IAdsProvider() = default;
  // Expires when this provider is destroyed: whoever holds it without owning it
  // (the ads service) stops using it then instead of reaching freed memory.
  std::weak_ptr<const void> LifeToken() const { return _life; }
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewarded() = 0;
  virtual void SetBanner(bool active) = 0;
  virtual bool InterstitialAvailable() = 0;
  virtual bool RewardedAvailable() = 0;
  // Raised when a rewarded ad ends; `hasReward` tells whether it was earned.
  virtual uint64_t SubscribeOnShowRewardedAd(RewardedAdCallback callback) = 0;
  virtual void UnsubscribeOnShowRewardedAd(uint64_t token) = 0;
  // Raised when an interstitial has been shown and closed.
  virtual uint64_t SubscribeOnShowInerstitialAd(InterstitialAdCallback callback) = 0;
  virtual void UnsubscribeOnShowInerstitialAd(uint64_t token) = 0;

 private:
  std::shared_ptr<const void> _life = std::make_shared<int>(0);
};

class IAdsService : public IAdsProvider {
 public:
  using IAdsProvider::ShowInterstitial;
  using IAdsProvider::ShowRewarded;
  // Not owned: providers are scene components or test objects that outlive the service.
  virtual void SetProvider(IAdsProvider* provider) = 0;
  virtual void ShowInterstitial(std::shared_ptr<IAdAction> onComplete) = 0;
  virtual void ShowRewarded(std::shared_ptr<IAdAction> onComplete) = 0;
  virtual void SetNoAds(bool adsDisabled) = 0;
  virtual bool GetNoAdsStatus() = 0;
  virtual bool IsBannerActive() = 0;
};

// The notification lists providers keep.
using RewardedNotification = Engine::Sdk::SdkSignal<bool>;
using InterstitialNotification = Engine::Sdk::SdkSignal<>;

}  // namespace Modules::BaseAds
