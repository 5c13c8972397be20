/*
 * Wires the pack together when the container calls Install: settings are checked, then trackers,
 * analytics and ads are bound, with the analytics service passed on to the ads provider. The
 * services kept in members carry over to Start, which may switch the banner on. Which trackers and
 * receivers exist is decided by the ServicesConfig asset, and the mediation settings decide
 * whether a default interstitial rule is bound. The social SDK installer at the end stands apart:
 * it uses no container and finishes its work in a callback.
 */
#include "game/analytics/OrvanePackInstaller.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Social.h"
#include "game/ads/BaseAdsService.h"
#include "game/ads/InterstitialShowDecider.h"
#include "game/analytics/EventReceivers.h"
#include "game/analytics/OrvaneAnalyticsService.h"
#include "game/analytics/TrackerServices.h"

namespace Modules::OrvanePack::Installers {

using Root::ContainerComponentModel::IContainer;
using Root::ContainerComponentModel::InjectorException;
using namespace StateTrackers;

namespace {
// A developer build is this project's editor: it logs the events as the editor switch asks.
#ifdef NDEBUG
constexpr bool DeveloperBuild = false;
#else
// Depends on NDEBUG alone, so an optimised build that leaves NDEBUG undefined still counts as a
// developer build.
constexpr bool DeveloperBuild = true;
#endif
}  // namespace

// Connects each setting's text name with its member. A new setting needs an entry here as well as
// a member, or the field list does not know of it.
void OrvanePackInstaller::Describe(Engine::FieldList<OrvanePackInstaller>& f) {
  f.Field("_setup", &OrvanePackInstaller::_setup);
  f.Field("_servicesConfig", &OrvanePackInstaller::_servicesConfig);
  f.Field("_levelsCollection", &OrvanePackInstaller::_levelsCollection);
  f.Field("_adsProvider", &OrvanePackInstaller::_adsProvider);
  f.Field("_noAdsConfig", &OrvanePackInstaller::_noAdsConfig);
}

void OrvanePackInstaller::Install(IContainer& container) {
  // Missing settings stop the installation with the field named, before anything is bound.
  const std::string who = "OrvanePackInstaller " + Object().Name() + ": ";
  // This test has to come before the next one, which reads through _setup.
  if (!_setup) throw InjectorException(who + "_setup is not set");
  if (!_setup->MediationSetup) throw InjectorException(who + "_setup has no MediationSetup");
  if (!_servicesConfig) throw InjectorException(who + "_servicesConfig is not set");
  // Required even when DefaultLevelInfoProvider is off, although that default is the one binding
  // here that uses the collection.
  if (!_levelsCollection) throw InjectorException(who + "_levelsCollection is not set");
  if (_adsProvider.Get() == nullptr) throw InjectorException(who + "_adsProvider is not set");
  if (!_noAdsConfig) throw InjectorException(who + "_noAdsConfig is not set");
  BindDefaultStateTrackers(container);
  // Must precede BindAds, which hands _analyticsService to the provider; in the other order the
  // provider would be initialised with a null pointer.
  BindAnalyticsSerivce(container);
  BindAds(container);
}

// A switch that is off leaves its interface unbound here, so a project can bind its own
// implementation. StateTrackersGroup has a slot for each of these eight interfaces, so something
// has to bind them before the track systems are built.
void OrvanePackInstaller::BindDefaultStateTrackers(IContainer& container) {
  const Data::ServicesConfig& config = *_servicesConfig.Get();
  if (config.DefaultConnectionStatusService)
    container.Bind<IConnectionStatusService>(std::make_shared<ConnectionStatusService>());
  if (config.DefaultContinueForAdCounter)
    container.Bind<IContinueForAdCounterService>(std::make_shared<ContinueForAdCounter>());
  if (config.DefaultCurrentLevelProvider)
    container.Bind<ICurrentLevelProviderService>(std::make_shared<CurrentLevelProvider>());
  if (config.DefaultLevelInfoProvider)
    container.Bind<ILevelInfoProviderSerivce>(std::make_shared<LevelInfoProvider>(_levelsCollection.Target));
  if (config.DefaultLevelProgressProvider)
    container.Bind<ILevelProgressProviderService>(std::make_shared<LevelProgressProviderService>());
  if (config.DefaultLevelResultProvider)
    container.Bind<ILevelResultProviderService>(std::make_shared<LevelResultProvider>());
  if (config.DefaultLevelTimer) container.Bind<ILevelTimerService>(std::make_shared<LevelTimer>());
  if (config.DefaultTotalLevelStartsProvider) {
    auto starts = std::make_shared<LevelStartsProviderService>();
    starts->Load();  // loaded by the constructor already; a second load changes nothing
    container.Bind<ILevelStartsProviderService>(starts);
  }
}

// Builds the list in a fixed order, metrics before debug log, which is also the order of delivery.
// With both left out the service is still bound, so code that asks for IAnalyticsService keeps
// working.
void OrvanePackInstaller::BindAnalyticsSerivce(IContainer& container) {
  Analytics::OrvaneAnalyticsService::ReceiverList receivers;
  if (_servicesConfig->MetricsEventsReceiver)
    receivers.push_back(std::make_shared<Analytics::EventReceivers::MetricsEventsReceiver>());
  // The build switch works in both kinds of build, the editor switch only in a developer build.
  // With the build switch off and the editor switch on, a release build evaluates false || (false
  // && true) and adds nothing, while a developer build adds the receiver. Both switches on still
  // add just one.
  if (_servicesConfig->DebugLogEnventReceiverInBuild ||
      (DeveloperBuild && _servicesConfig->DebugLogEventReceiverInEditor))
    receivers.push_back(std::make_shared<Analytics::EventReceivers::DebugLogEventsReceiver>());
  _analyticsService = std::make_shared<Analytics::OrvaneAnalyticsService>(std::move(receivers));
  container.Bind<Analytics::IAnalyticsService>(_analyticsService);
}

void OrvanePackInstaller::BindAds(IContainer& container) {
  const std::shared_ptr<const Ads::OrvaneMediationAdsConfig>& mediation = _setup->MediationSetup.Target;
  Ads::OrvaneMediationAdsProvider* provider = _adsProvider.Get();
  // The provider is a scene component reached through a handle, so only a raw pointer is passed on
  // and its lifetime stays with the scene. It is initialised before the ads service is built
  // around it.
  provider->Init(mediation, _analyticsService);
  auto storage = std::make_shared<BaseAds::AdActionStorage>();
  _adsService = std::make_shared<BaseAds::BaseAdsService>(storage, provider, _noAdsConfig->GetNoAdsMode());
  container.Bind<BaseAds::IAdsService>(_adsService);
  // Binds the same storage object the ads service was built with, so code that resolves it shares
  // the service's state instead of getting a separate copy.
  container.Bind<BaseAds::AdActionStorage>(storage);
  // With this off, no InterstitialShowDecider is bound here, yet StateTrackSystemsBuilder::Build
  // asks its container for one, so the project must then bind its own.
  if (mediation->UseDefaultInterstitialShowDecider) {
    container.Bind<BaseAds::InterstitialShowDecider>(std::make_shared<BaseAds::InterstitialShowDecider>(
        mediation->InterstitialDeciderMinDelayBetweenAds, _adsService, mediation->InterstitialDeciderMinLevelToShow));
  }
}

void OrvanePackInstaller::Start() {
  // _adsService is set only once Install has reached BindAds, so testing it first makes Start do
  // nothing when the installation never ran or stopped at a missing setting.
  if (_adsService && _setup && _setup->MediationSetup && _setup->MediationSetup->ShowBannerByDefault)
    _adsService->SetBanner(true);
}

}  // namespace Modules::OrvanePack::Installers

namespace Modules::SocialSdkIntegration {

namespace {
constexpr const char* kTag = "<color=darkblue>Modules.SocialSdkIntegration.SocialSdkInstaller:</color>";
}

// Activates the app at once if the SDK is already up; otherwise activation waits for the callback,
// so Install can return before it happens. A failed start is only logged and does not stop the
// installation.
void SocialSdkInstaller::Install(Root::ContainerComponentModel::IContainer&) {
  Engine::Sdk::SocialSdk& social = Engine::Sdk::Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  // The lambda captures nothing and fetches the SDK again, so it does not depend on this installer
  // still existing when it runs. It tests IsInitialized because the callback also covers the
  // failed case.
  social.Init([] {
    Engine::Sdk::SocialSdk& sdk = Engine::Sdk::Social();
    if (sdk.IsInitialized()) {
      sdk.ActivateApp();
      Engine::Log::Info(std::string(kTag) + " social SDK initialised");
    } else {
      Engine::Log::Info(std::string(kTag) + " social SDK failed to initialise");
    }
  });
}

}  // namespace Modules::SocialSdkIntegration
