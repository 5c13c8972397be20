/*
 * Every show or banner request first passes the provider check, then the no-ads flag together with
 * the mode of its ad type decides whether it goes on. A completion action is parked in a member
 * before the provider is called, and the provider's notification later moves it to the shared
 * AdActionStorage, from which it runs inside a frame. The service's own subscribers are raised
 * after that move. The no-ads flag is read from Prefs at construction and written back by
 * SetNoAds.
 */
#include "game/ads/BaseAdsService.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/SceneComponent.h"

namespace Modules::BaseAds {

const char* const BaseAdsService::MissingProviderError =
    "<color=darkblue>Modules.BaseAds:</color>AdsService: Ads provider is null\nLOOK AT: docs/ads.md";

BaseAdsService::BaseAdsService(std::shared_ptr<AdActionStorage> storage, IAdsProvider* adsProvider, NoAdsMode noAdsMode)
    : _storage(std::move(storage)), _noAdsMode(noAdsMode) {
  SetProvider(adsProvider);
  Load();
}

BaseAdsService::BaseAdsService(std::shared_ptr<AdActionStorage> storage, IAdsProvider* adsProvider)
    : BaseAdsService(std::move(storage), adsProvider,
                     NoAdsMode(NoAdsBehaviour::disabled, NoAdsBehaviour::enabled, NoAdsBehaviour::disabled)) {}

// The provider's callbacks capture this, so they have to be removed before the service goes.
BaseAdsService::~BaseAdsService() { SetProvider(nullptr); }

// A missing key reads as 0, so ads stay on until SetNoAds(true) stores a 1.
void BaseAdsService::Load() { _noAds = Engine::Prefs::Store().GetInt(NO_ADS_SAVE_KEY, 0) == 1; }

void BaseAdsService::Save() {
  Engine::PrefsStore& store = Engine::Prefs::Store();
  store.SetInt(NO_ADS_SAVE_KEY, _noAds ? 1 : 0);
  store.Flush();
}

void BaseAdsService::SetProvider(IAdsProvider* provider) {
  // The tokens belong to the old provider, so it is unsubscribed before they are overwritten.
  if (_hasProvider && _provider != nullptr && ProviderAlive()) {
    _provider->UnsubscribeOnShowInerstitialAd(_interstitialToken);
    _provider->UnsubscribeOnShowRewardedAd(_rewardedToken);
  }
  _provider = provider;
  _hasProvider = provider != nullptr;
  // The cast gives null for a null provider and for one that is no scene component. The latter has
  // no handle to watch and counts as alive, so its owner must keep it valid for as long as it is
  // set.
  const auto* component = dynamic_cast<const Engine::SceneComponent*>(provider);
  _providerComponent = Engine::AnyComponentHandle(component);
  _providerIsComponent = component != nullptr;
  if (!_hasProvider) return;
  _interstitialToken = _provider->SubscribeOnShowInerstitialAd([this] { OnProviderInterstitial(); });
  _rewardedToken = _provider->SubscribeOnShowRewardedAd([this](bool hasReward) { OnProviderRewarded(hasReward); });
}

bool BaseAdsService::ProviderAlive() const { return !_providerIsComponent || _providerComponent.Get() != nullptr; }

bool BaseAdsService::ProviderCheck() const {
  if (_hasProvider && ProviderAlive()) return true;
  Engine::Log::Error(MissingProviderError);
  return false;
}

bool BaseAdsService::InterstitialAvailable() { return ProviderCheck() && _provider->InterstitialAvailable(); }
bool BaseAdsService::RewardedAvailable() { return ProviderCheck() && _provider->RewardedAvailable(); }

void BaseAdsService::SetBanner(bool active) {
  if (!ProviderCheck()) return;
  // With no-ads on and Banner disabled, SetBanner(true) becomes false, and both _bannerActive and
  // the provider get that false; with Banner enabled the request passes unchanged.
  const bool effective = (_noAds && _noAdsMode.Banner == NoAdsBehaviour::disabled) ? false : active;
  _bannerActive = effective;
  _provider->SetBanner(effective);
}

void BaseAdsService::SetNoAds(bool adsDisabled) {
  _noAds = adsDisabled;
  Save();
  // Hides a banner that is already up. Turning no-ads off does not bring it back; that takes a new
  // SetBanner(true).
  if (_noAds && _noAdsMode.Banner == NoAdsBehaviour::disabled) SetBanner(false);
}

void BaseAdsService::ShowInterstitial(std::shared_ptr<IAdAction> onComplete) {
  if (!ProviderCheck()) return;
  if (_noAds && _noAdsMode.Interstitial == NoAdsBehaviour::disabled) return;
  if (!InterstitialAvailable()) return;
  // Parked before the call, since a provider may raise its notification inside ShowInterstitial,
  // as FakeAdsProvider does.
  _interstitialAction = std::move(onComplete);
  _hasInterstitialAction = true;
  _provider->ShowInterstitial();
}

void BaseAdsService::ShowInterstitial() {
  if (!ProviderCheck()) return;
  if (_noAds && _noAdsMode.Interstitial == NoAdsBehaviour::disabled) return;
  if (!InterstitialAvailable()) return;
  // Drops an action left from an earlier request, so this ad cannot complete it.
  _hasInterstitialAction = false;
  _interstitialAction.reset();
  _provider->ShowInterstitial();
}

void BaseAdsService::ShowRewarded(std::shared_ptr<IAdAction> onComplete) {
  if (!ProviderCheck()) return;
  // When rewarded ads are turned off, the action is queued at once, as if the reward had been
  // earned. No ad is shown and OnShowRewardedAd is not raised.
  if (_noAds && _noAdsMode.Rewarded == NoAdsBehaviour::disabled) {
    _storage->RegisterAction(std::move(onComplete));
    return;
  }
  if (!RewardedAvailable()) return;
  _rewardedAction = std::move(onComplete);
  _hasRewardedAction = true;
  _provider->ShowRewarded();
}

void BaseAdsService::ShowRewarded() {
  if (!ProviderCheck()) return;
  if (_noAds && _noAdsMode.Rewarded == NoAdsBehaviour::disabled) return;
  if (!RewardedAvailable()) return;
  _hasRewardedAction = false;
  _rewardedAction.reset();
  _provider->ShowRewarded();
}

// A kept completion runs inside the next frame once its ad has done its part:
// the interstitial was shown and closed, or the reward was earned.
void BaseAdsService::OnProviderInterstitial() {
  if (_hasInterstitialAction) {
    _hasInterstitialAction = false;
    if (_interstitialAction) _storage->RegisterAction(std::move(_interstitialAction));
    _interstitialAction.reset();
  }
  OnShowInerstitialAd.Raise();
}

void BaseAdsService::OnProviderRewarded(bool hasReward) {
  // An ad that ends without a reward queues nothing, but subscribers are still told, with
  // hasReward false.
  if (_hasRewardedAction && hasReward) {
    _hasRewardedAction = false;
    if (_rewardedAction) _storage->RegisterAction(std::move(_rewardedAction));
    _rewardedAction.reset();
  }
  OnShowRewardedAd.Raise(hasReward);
}

}  // namespace Modules::BaseAds
