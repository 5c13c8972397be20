// The pacing rule for interstitials: none below a level, none sooner than an
// interval of game time after the last ad, and the next request can be swallowed.
#pragma once

#include <cstdint>
#include <memory>

#include "game/ads/IAdsProvider.h"

namespace Modules::BaseAds {

class InterstitialShowDecider {
 public:
  InterstitialShowDecider(float minDelayBetweenAds, std::shared_ptr<IAdsService> service, int minLevelToShow);
  InterstitialShowDecider(float minDelayBetweenAds, std::shared_ptr<IAdsService> service,
                          std::shared_ptr<IAdAction> onShow, int minLevelToShow);
  virtual ~InterstitialShowDecider();
  InterstitialShowDecider(const InterstitialShowDecider&) = delete;
  InterstitialShowDecider& operator=(const InterstitialShowDecider&) = delete;

  virtual void SetIgnoreNextShowCall(bool ignore) { _ignoreNextShow = ignore; }
  virtual void UpdateTimer();
  virtual void OnShowInterstitial() { UpdateTimer(); }
  virtual void OnShowRewardedAd(bool hasReward) {
    if (hasReward) UpdateTimer();
  }
  // Asks for an ad at `currentLevel` (zero-based); true when the rule let it through.
  virtual bool Show(int currentLevel);

  float LastShowTime() const { return _lastShowTime; }
  bool IgnoreNextShow() const { return _ignoreNextShow; }
  float ShowTimeDelta() const { return _showTimeDelta; }
  int MinLevelToShow() const { return _minLevelToShow; }

 private:
  static float Now();

  std::shared_ptr<IAdsService> _adsService;
  std::shared_ptr<IAdAction> _onShow;
  float _lastShowTime = 0.0f;
  bool _ignoreNextShow = false;
  float _showTimeDelta = 0.0f;
  int _minLevelToShow = 0;
  uint64_t _rewardedToken = 0;
  uint64_t _interstitialToken = 0;
};

}  // namespace Modules::BaseAds
