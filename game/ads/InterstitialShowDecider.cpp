/*
 * Decides whether a request for an interstitial goes on to the ads service. The timer it compares
 * against is moved by the service's notifications, so ads started elsewhere also push the next
 * interstitial back.
 */
#include "game/ads/InterstitialShowDecider.h"

#include "engine/core/Clock.h"

namespace Modules::BaseAds {

InterstitialShowDecider::InterstitialShowDecider(float minDelayBetweenAds, std::shared_ptr<IAdsService> service,
                                                 int minLevelToShow)
    : InterstitialShowDecider(minDelayBetweenAds, std::move(service), std::make_shared<EmptyAdAction>(),
                              minLevelToShow) {}

InterstitialShowDecider::InterstitialShowDecider(float minDelayBetweenAds, std::shared_ptr<IAdsService> service,
                                                 std::shared_ptr<IAdAction> onShow, int minLevelToShow)
    : _adsService(std::move(service)),
      _onShow(std::move(onShow)),
      _showTimeDelta(minDelayBetweenAds),
      _minLevelToShow(minLevelToShow) {
  // The callbacks capture this; the destructor removes them by these tokens.
  if (_adsService) {
    _rewardedToken = _adsService->SubscribeOnShowRewardedAd([this](bool hasReward) { OnShowRewardedAd(hasReward); });
    _interstitialToken = _adsService->SubscribeOnShowInerstitialAd([this] { OnShowInterstitial(); });
  }
  // Counting starts at construction, so the first interstitial also waits out the full delay.
  _lastShowTime = Now();
}

InterstitialShowDecider::~InterstitialShowDecider() {
  if (_adsService) {
    _adsService->UnsubscribeOnShowRewardedAd(_rewardedToken);
    _adsService->UnsubscribeOnShowInerstitialAd(_interstitialToken);
  }
}

float InterstitialShowDecider::Now() { return static_cast<float>(Engine::Clock().Time()); }

void InterstitialShowDecider::UpdateTimer() { _lastShowTime = Now(); }

bool InterstitialShowDecider::Show(int currentLevel) {
  // Tested before the ignore flag, so a request at too low a level does not use that flag up.
  if (currentLevel < _minLevelToShow) return false;
  if (_ignoreNextShow) {
    _ignoreNextShow = false;
    return false;
  }
  // With a delay of 30 and the last ad at 100, a request at 129 is refused and one at 130 passes.
  if (Now() - _lastShowTime < _showTimeDelta) return false;
  // The result is true even when no ad was available; the timer then stays put, so the next
  // request may try again at once.
  if (_adsService && _adsService->InterstitialAvailable()) _adsService->ShowInterstitial(_onShow);
  return true;
}

}  // namespace Modules::BaseAds
