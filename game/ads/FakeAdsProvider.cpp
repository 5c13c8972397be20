/*
 * Stands in for an ad network by raising the notifications synchronously, inside the show calls,
 * so a caller has to store whatever its callback needs before it asks for an ad.
 */
#include "game/ads/FakeAdsProvider.h"

#include "engine/core/Log.h"

namespace Modules::BaseAds {

namespace {
const char* Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

void FakeAdsProvider::SetBanner(bool active) {
  _banner = active;
  Engine::Log::Info(std::string("FakeAds: banner shown:") + Bool(active));
}

void FakeAdsProvider::ShowInterstitial() {
  if (!_interstitialAvailable) return;
  OnShowInerstitialAd.Raise();
  Engine::Log::Info("FakeAds: onshowinterstitial");
}

void FakeAdsProvider::ShowRewarded() {
  // An unavailable ad ends silently: no notification, no log line.
  if (!_rewardedAvailable) return;
  OnShowRewardedAd.Raise(_sucressfullRewardedShow);
  Engine::Log::Info(std::string("FakeAds: on show rewarded, hasReward:") + Bool(_sucressfullRewardedShow));
}

}  // namespace Modules::BaseAds
