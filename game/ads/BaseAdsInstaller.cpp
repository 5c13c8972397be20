/*
 * Builds the ads service from scene fields and binds it, its action queue and, if wanted, the
 * interstitial pacing rule into the container. Install must run before Start, because Start uses
 * the service that Install keeps. BannerModeSetter takes the other way in: it looks the bound
 * service up through the application container at each call.
 */
#include "game/ads/BaseAdsInstaller.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/ads/BaseAdsService.h"
#include "game/ads/InterstitialShowDecider.h"
#include "game/frame/AppContainer.h"

namespace Modules::BaseAds {

void BaseAdsInstaller::Describe(Engine::FieldList<BaseAdsInstaller>& f) {
  f.Field("_adsProvider", &BaseAdsInstaller::_adsProvider);
  f.Field("_noAdsConfig", &BaseAdsInstaller::_noAdsConfig);
  f.Field("_useDefaultInterstitialShowDecider", &BaseAdsInstaller::_useDefaultInterstitialShowDecider);
  f.Field("_interstitialDeciderMinDelayBetweenAds", &BaseAdsInstaller::_interstitialDeciderMinDelayBetweenAds);
  f.Field("_interstitialDeciderMinLevelToShow", &BaseAdsInstaller::_interstitialDeciderMinLevelToShow);
  f.Field("_showBannerByDefault", &BaseAdsInstaller::_showBannerByDefault);
}

// Providers are recognised by the interface, not by a concrete class, so the first match in
// component order wins when an object carries several.
IAdsProvider* FindAdsProvider(const Engine::ObjectHandle& object) {
  Engine::SceneObject* o = object.Get();
  if (o == nullptr) return nullptr;
  for (const auto& c : o->Components()) {
    if (auto* provider = dynamic_cast<IAdsProvider*>(c.get())) return provider;
  }
  return nullptr;
}

void BaseAdsInstaller::Install(Root::ContainerComponentModel::IContainer& container) {
  // Checked before anything is bound, so a missing asset leaves the container untouched.
  if (!_noAdsConfig) {
    throw Root::ContainerComponentModel::InjectorException("BaseAdsInstaller " + Object().Name() +
                                                           ": _noAdsConfig is not set");
  }
  // Null is accepted here: the service is still bound, and logs an error when it is asked for
  // something.
  IAdsProvider* provider = FindAdsProvider(_adsProvider);
  auto storage = std::make_shared<AdActionStorage>();
  auto service = std::make_shared<BaseAdsService>(storage, provider, _noAdsConfig->GetNoAdsMode());
  _adsService = service;
  container.Bind<IAdsService>(_adsService);
  // The same queue object goes to the service, which fills it, and to the container, where
  // AdActionsDispatcherProvider finds it; two separate queues would leave completions
  // undispatched.
  container.Bind<AdActionStorage>(storage);
  if (_useDefaultInterstitialShowDecider) {
    container.Bind<InterstitialShowDecider>(std::make_shared<InterstitialShowDecider>(
        _interstitialDeciderMinDelayBetweenAds, _adsService, _interstitialDeciderMinLevelToShow));
  }
}

void BaseAdsInstaller::Start() {
  // Goes through the service and not the provider, so a saved no-ads flag can still keep the
  // banner hidden.
  if (_showBannerByDefault && _adsService) _adsService->SetBanner(true);
}

namespace {
std::shared_ptr<IAdsService> AppAds() {
  auto* app = Root::ContainerComponentModel::AppContainer::Instance();
  if (app == nullptr) {
    Engine::Log::Error("BannerModeSetter: no application container; start the game from the start scene");
    return nullptr;
  }
  return app->Component<IAdsService>();
}
}  // namespace

void BannerModeSetter::ShowBanner() const {
  if (auto ads = AppAds()) ads->SetBanner(true);
}
void BannerModeSetter::HideBanner() const {
  if (auto ads = AppAds()) ads->SetBanner(false);
}

}  // namespace Modules::BaseAds
