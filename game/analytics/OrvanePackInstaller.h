// Installs the publisher pack into a container, in this order: the default
// tracker services, the analytics service with its receivers, and the ads
// service around the mediation provider with its pacing rule. Also the social
// SDK's own installer, which binds nothing.
#pragma once

#include <memory>

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "game/ads/IAdsProvider.h"
#include "game/ads/NoAds.h"
#include "game/ads/OrvaneMediationAdsProvider.h"
#include "game/analytics/IAnalyticsService.h"
#include "game/analytics/PackSettings.h"
#include "game/frame/AMonoInstaller.h"
#include "game/frame/ASOInstaller.h"
#include "game/levels/LevelsCollection.h"

namespace Modules::OrvanePack::Installers {

class OrvanePackInstaller : public Root::ContainerComponentModel::AMonoInstaller {
 public:
  Engine::AssetRef<Data::OrvanePackSetup> _setup;
  Engine::AssetRef<Data::ServicesConfig> _servicesConfig;
  Engine::AssetRef<LevelSpawner::LevelsCollection> _levelsCollection;
  Engine::ComponentHandle<Ads::OrvaneMediationAdsProvider> _adsProvider;
  Engine::AssetRef<BaseAds::NoAdsConfiguration> _noAdsConfig;

  static void Describe(Engine::FieldList<OrvanePackInstaller>& f);

  void Install(Root::ContainerComponentModel::IContainer& container) override;

  const std::shared_ptr<BaseAds::IAdsService>& AdsService() const { return _adsService; }
  const std::shared_ptr<Analytics::IAnalyticsService>& AnalyticsService() const { return _analyticsService; }

 protected:
  void Start() override;

 private:
  void BindDefaultStateTrackers(Root::ContainerComponentModel::IContainer& container);
  void BindAnalyticsSerivce(Root::ContainerComponentModel::IContainer& container);
  void BindAds(Root::ContainerComponentModel::IContainer& container);

  std::shared_ptr<BaseAds::IAdsService> _adsService;
  std::shared_ptr<Analytics::IAnalyticsService> _analyticsService;
};

}  // namespace Modules::OrvanePack::Installers

namespace Modules::SocialSdkIntegration {

class SocialSdkInstaller : public Root::ContainerComponentModel::ASOInstaller {
 public:
  static void Describe(Engine::FieldList<SocialSdkInstaller>&) {}
  void Install(Root::ContainerComponentModel::IContainer& container) override;
};

}  // namespace Modules::SocialSdkIntegration
