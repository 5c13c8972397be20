// The ads module's own installer: the service around the provider found on a
// scene object, its action queue and the default pacing rule; plus the settings
// asset whose two operations screens bind to show or hide the banner.
#pragma once

#include <memory>

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SettingsAsset.h"
#include "game/ads/IAdsProvider.h"
#include "game/ads/NoAds.h"
#include "game/frame/AMonoInstaller.h"

namespace Modules::BaseAds {

class BaseAdsInstaller : public Root::ContainerComponentModel::AMonoInstaller {
 public:
  Engine::ObjectHandle _adsProvider;
  Engine::AssetRef<NoAdsConfiguration> _noAdsConfig;
  bool _useDefaultInterstitialShowDecider = true;
  float _interstitialDeciderMinDelayBetweenAds = 30.0f;
  int _interstitialDeciderMinLevelToShow = 2;
  bool _showBannerByDefault = false;

  static void Describe(Engine::FieldList<BaseAdsInstaller>& f);

  void Install(Root::ContainerComponentModel::IContainer& container) override;
  const std::shared_ptr<IAdsService>& Service() const { return _adsService; }

 protected:
  void Start() override;

 private:
  std::shared_ptr<IAdsService> _adsService;
};

// The first component on `object` that is an ads provider, or null.
IAdsProvider* FindAdsProvider(const Engine::ObjectHandle& object);

class BannerModeSetter : public Engine::SettingsAsset {
 public:
  static void Describe(Engine::FieldList<BannerModeSetter>&) {}
  void ShowBanner() const;
  void HideBanner() const;
};

}  // namespace Modules::BaseAds
