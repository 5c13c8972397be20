// The mediation provider's settings: SDK key, ad units per platform, pacing and
// banner switches. Content has no nested records, so each record is an asset of
// its own that the publisher pack's setup refers to.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Modules::OrvanePack::Ads {

class OrvaneMediationPlatformIDs : public Engine::SettingsAsset {
 public:
  bool InterstitialActive = false;
  std::string InterstitialAdUnitID;
  bool RewardedActive = false;
  std::string RewardedAdUnitID;
  bool BannerActive = false;
  std::string BannerAdUnitID;

  static void Describe(Engine::FieldList<OrvaneMediationPlatformIDs>& f) {
    f.Field("InterstitialActive", &OrvaneMediationPlatformIDs::InterstitialActive);
    f.Field("InterstitialAdUnitID", &OrvaneMediationPlatformIDs::InterstitialAdUnitID);
    f.Field("RewardedActive", &OrvaneMediationPlatformIDs::RewardedActive);
    f.Field("RewardedAdUnitID", &OrvaneMediationPlatformIDs::RewardedAdUnitID);
    f.Field("BannerActive", &OrvaneMediationPlatformIDs::BannerActive);
    f.Field("BannerAdUnitID", &OrvaneMediationPlatformIDs::BannerAdUnitID);
  }
};

class OrvaneMediationAdsConfig : public Engine::SettingsAsset {
 public:
  std::string MediationSdkKey;
  Engine::AssetRef<OrvaneMediationPlatformIDs> IOSAdUnits;  // kept for the iOS build; not read here
  Engine::AssetRef<OrvaneMediationPlatformIDs> AndroidAdUnits;
  bool UseDefaultInterstitialShowDecider = true;
  float InterstitialDeciderMinDelayBetweenAds = 30.0f;
  int InterstitialDeciderMinLevelToShow = 4;
  bool ShowBannerByDefault = false;

  // The local ad network's behaviour (what a phone's network would decide).
  float NetworkLoadSeconds = 1.5f;
  float NetworkFillRate = 1.0f;
  std::vector<int> NetworkFailureSequence;  // 0 fills, else the error code of that load
  float NetworkCloseButtonSeconds = 3.0f;
  bool NetworkAskConsent = true;

  static void Describe(Engine::FieldList<OrvaneMediationAdsConfig>& f) {
    f.Field("MediationSdkKey", &OrvaneMediationAdsConfig::MediationSdkKey);
    f.Field("IOSAdUnits", &OrvaneMediationAdsConfig::IOSAdUnits);
    f.Field("AndroidAdUnits", &OrvaneMediationAdsConfig::AndroidAdUnits);
    f.Field("UseDefaultInterstitialShowDecider", &OrvaneMediationAdsConfig::UseDefaultInterstitialShowDecider);
    f.Field("InterstitialDeciderMinDelayBetweenAds", &OrvaneMediationAdsConfig::InterstitialDeciderMinDelayBetweenAds);
    f.Field("InterstitialDeciderMinLevelToShow", &OrvaneMediationAdsConfig::InterstitialDeciderMinLevelToShow);
    f.Field("ShowBannerByDefault", &OrvaneMediationAdsConfig::ShowBannerByDefault);
    f.Field("NetworkLoadSeconds", &OrvaneMediationAdsConfig::NetworkLoadSeconds);
    f.Field("NetworkFillRate", &OrvaneMediationAdsConfig::NetworkFillRate);
    f.Field("NetworkFailureSequence", &OrvaneMediationAdsConfig::NetworkFailureSequence);
    f.Field("NetworkCloseButtonSeconds", &OrvaneMediationAdsConfig::NetworkCloseButtonSeconds);
    f.Field("NetworkAskConsent", &OrvaneMediationAdsConfig::NetworkAskConsent);
  }
};

}  // namespace Modules::OrvanePack::Ads
