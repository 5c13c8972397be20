/*
 * Ties the string names of the ads module's types to their C++ classes, in two separate
 * registries: one for components that sit on scene objects, one for settings assets.
 * RegisterAdsTypes has to run before anything looks these names up.
 */
#include "game/ads/AdsTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ads/AdActionsDispatcher.h"
#include "game/ads/BaseAdsInstaller.h"
#include "game/ads/FakeAdsProvider.h"
#include "game/ads/NoAds.h"
#include "game/ads/OrvaneMediationAdsConfig.h"
#include "game/ads/OrvaneMediationAdsProvider.h"

namespace Modules {

void RegisterAdsTypes() {
  Engine::ComponentRegistry& components = Engine::ComponentTypes();
  components.Register<BaseAds::FakeAdsProvider>("FakeAdsProvider");
  components.Register<BaseAds::BaseAdsInstaller>("BaseAdsInstaller");
  components.Register<OrvanePack::Ads::OrvaneMediationAdsProvider>("OrvaneMediationAdsProvider");
  components.Register<OrvanePack::Ads::MediationDebuggerCallButton>("MediationDebuggerCallButton");

  // OrvaneMediationAdsConfig refers to OrvaneMediationPlatformIDs assets, so both types are
  // registered here as settings.
  auto& settings = Engine::SettingsTypes();
  settings.Register<BaseAds::NoAdsConfiguration>("NoAdsConfiguration");
  settings.Register<BaseAds::AdActionsDispatcherProvider>("AdActionsDispatcherProvider");
  settings.Register<BaseAds::BannerModeSetter>("BannerModeSetter");
  settings.Register<OrvanePack::Ads::OrvaneMediationPlatformIDs>("OrvaneMediationPlatformIDs");
  settings.Register<OrvanePack::Ads::OrvaneMediationAdsConfig>("OrvaneMediationAdsConfig");
}

}  // namespace Modules
