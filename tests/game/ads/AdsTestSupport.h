// A provider that records what the ads service asks of it, and a store of the
// game's own in a temporary folder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "game/ads/IAdsProvider.h"
#include "tests/support/TempDir.h"

namespace Modules::BaseAds::Tests {

class RecordingProvider : public IAdsProvider {
 public:
  bool Interstitial = true;
  bool Rewarded = true;
  bool RewardEarned = true;
  std::vector<std::string> Calls;

  void ShowInterstitial() override {
    Calls.push_back("ShowInterstitial");
    OnInterstitial.Raise();
  }
  void ShowRewarded() override {
    Calls.push_back("ShowRewarded");
    OnRewarded.Raise(RewardEarned);
  }
  void SetBanner(bool active) override { Calls.push_back(active ? "SetBanner(true)" : "SetBanner(false)"); }
  bool InterstitialAvailable() override { return Interstitial; }
  bool RewardedAvailable() override { return Rewarded; }
  uint64_t SubscribeOnShowRewardedAd(RewardedAdCallback c) override { return OnRewarded.Add(std::move(c)); }
  void UnsubscribeOnShowRewardedAd(uint64_t t) override { OnRewarded.Remove(t); }
  uint64_t SubscribeOnShowInerstitialAd(InterstitialAdCallback c) override { return OnInterstitial.Add(std::move(c)); }
  void UnsubscribeOnShowInerstitialAd(uint64_t t) override { OnInterstitial.Remove(t); }

  RewardedNotification OnRewarded;
  InterstitialNotification OnInterstitial;
};

// The game's store on a real file for the test's life.
struct StoreInTempDir {
  StoreInTempDir() { Engine::Prefs::Install(Engine::PrefsStore::Open(Dir / "prefs.db")); }
  ~StoreInTempDir() { Engine::Prefs::Install(Engine::PrefsStore::InMemory()); }
  ::Tests::TempDir Dir;
};

}  // namespace Modules::BaseAds::Tests
