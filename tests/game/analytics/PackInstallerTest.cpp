// The publisher pack's installer: what it binds for each switch, the missing
// settings it refuses, and the social SDK's installer.
#include "game/analytics/OrvanePackInstaller.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/Social.h"
#include "game/ads/InterstitialShowDecider.h"
#include "game/analytics/EventReceivers.h"
#include "game/analytics/OrvaneAnalyticsService.h"
#include "game/analytics/StateTrackSystemsBuilder.h"
#include "tests/game/analytics/AnalyticsTestSupport.h"

namespace Modules::OrvanePack::Installers {
namespace {

using Root::ContainerComponentModel::Container;
using Root::ContainerComponentModel::InjectorException;

// Runs the installer on a scene object with its settings filled in by hand, then asks the
// container what was bound. Each test changes a switch or removes a setting before Install,
// because that is when they are read. Failures can surface at three points, and the tests tell
// them apart: Install refuses a missing setting, Init fails when a bound service lacks something
// it needs, and building the tracking systems fails when the pacing rule is absent. The mediation
// SDK is shared by the process and is reset around each test.
class PackInstaller : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Sdk::Mediation().Reset();
    auto mediation = std::make_shared<Ads::OrvaneMediationAdsConfig>();
    mediation->AndroidAdUnits.Target = std::make_shared<Ads::OrvaneMediationPlatformIDs>();
    setup->MediationSetup.Target = mediation;
    installer._setup.Target = setup;
    installer._servicesConfig.Target = services;
    installer._levelsCollection.Target = Tests::Catalogue(3);
    // The installer refers to the ads provider through a component handle, so the provider must
    // already be on the object.
    installer._adsProvider = Engine::ComponentHandle<Ads::OrvaneMediationAdsProvider>::From(provider.BaseHandle());
    installer._noAdsConfig.Target = std::make_shared<BaseAds::NoAdsConfiguration>();
  }
  void TearDown() override { Engine::Sdk::Mediation().Reset(); }

  // Comes first so that the temporary store is in place before the components are created.
  Tests::StoreInTempDir store;
  Engine::GameClock clock;
  Engine::Scene scene{clock};
  Engine::SceneObject& app = scene.CreateObject("Application");
  Ads::OrvaneMediationAdsProvider& provider = app.AddComponent<Ads::OrvaneMediationAdsProvider>();
  OrvanePackInstaller& installer = app.AddComponent<OrvanePackInstaller>();
  // The installer's reference shares this object, so a test can still change it after SetUp. The
  // same holds for `services`.
  std::shared_ptr<Data::OrvanePackSetup> setup = std::make_shared<Data::OrvanePackSetup>();
  std::shared_ptr<Data::ServicesConfig> services = std::make_shared<Data::ServicesConfig>();
};

TEST_F(PackInstaller, WithTheDefaultSwitchesEveryTrackerIsBoundAndTheServiceHasNoReceivers) {
  Container container;
  installer.Install(container);
  // Binding alone does not connect the services. Init hands the analytics service its trackers,
  // and the collecting below relies on that.
  container.Init();
  auto analytics =
      std::dynamic_pointer_cast<Analytics::OrvaneAnalyticsService>(container.Component<Analytics::IAnalyticsService>());
  ASSERT_NE(analytics, nullptr);
  // Both receiver switches are off by default, so events are accepted and dropped without an
  // error.
  EXPECT_TRUE(analytics->EventReceivers().empty());
  analytics->CollectSessionStateDataFromProviders();  // every tracker was injected
  analytics->SendLevelStartedEvent();                 // and goes nowhere
  EXPECT_NE(container.Component<BaseAds::IAdsService>(), nullptr);
  EXPECT_NE(container.Component<BaseAds::AdActionStorage>(), nullptr);
  auto decider = container.Component<BaseAds::InterstitialShowDecider>();
  EXPECT_EQ(decider->MinLevelToShow(), 4);
  EXPECT_FLOAT_EQ(decider->ShowTimeDelta(), 30.0f);
  Engine::Ecs::World world;
  // Building needs the default pacing rule from the container. The test without that rule shows
  // the same call throwing.
  EXPECT_NO_THROW(StateTrackers::StateTrackSystemsBuilder().Build(world, container));
}

TEST_F(PackInstaller, TheReceiverSwitchesFillTheListInOrder) {
  services->MetricsEventsReceiver = true;
  services->DebugLogEnventReceiverInBuild = true;
  Container container;
  installer.Install(container);
  auto analytics =
      std::dynamic_pointer_cast<Analytics::OrvaneAnalyticsService>(container.Component<Analytics::IAnalyticsService>());
  // Init is not needed here, as the list is already filled during Install. Metrics comes before
  // the debug log, and events are delivered in that order.
  ASSERT_EQ(analytics->EventReceivers().size(), 2u);
  EXPECT_NE(dynamic_cast<Analytics::EventReceivers::MetricsEventsReceiver*>(analytics->EventReceivers()[0].get()),
            nullptr);
  EXPECT_NE(dynamic_cast<Analytics::EventReceivers::DebugLogEventsReceiver*>(analytics->EventReceivers()[1].get()),
            nullptr);
}

TEST_F(PackInstaller, WithoutTheDefaultPacingRuleNoneIsBoundAndTheTrackersCannotBeBuilt) {
  // The setup exposes the config as const. The cast is allowed because SetUp created the object as
  // non-const.
  std::const_pointer_cast<Ads::OrvaneMediationAdsConfig>(setup->MediationSetup.Target)
      ->UseDefaultInterstitialShowDecider = false;
  Container container;
  installer.Install(container);
  // Init still succeeds, since nothing bound so far needs the pacing rule. Its absence shows only
  // when the systems are built.
  container.Init();
  std::shared_ptr<BaseAds::InterstitialShowDecider> decider;
  // TryGetComponent reports a missing binding by returning false, where Init and Build throw.
  EXPECT_FALSE(container.TryGetComponent(decider));
  Engine::Ecs::World world;
  EXPECT_THROW(StateTrackers::StateTrackSystemsBuilder().Build(world, container), InjectorException);
}

TEST_F(PackInstaller, ASwitchedOffDefaultIsLeftToAnotherInstaller) {
  services->DefaultLevelTimer = false;
  Container container;
  // Install accepts the gap, which leaves room for another installer to bind a timer before Init.
  installer.Install(container);
  std::shared_ptr<StateTrackers::ILevelTimerService> timer;
  EXPECT_FALSE(container.TryGetComponent(timer));
  EXPECT_THROW(container.Init(), InjectorException) << "the analytics service needs one";
}

TEST_F(PackInstaller, AMissingSettingIsRefusedByNameBeforeAnythingIsBound) {
  // An empty reference stands for a setting that was never assigned.
  installer._noAdsConfig = {};
  Container container;
  try {
    installer.Install(container);
    // FAIL records the failure and returns from the test. It throws nothing by default, so the
    // catch below does not swallow it.
    FAIL() << "installed without its no-ads settings";
  } catch (const InjectorException& e) {
    EXPECT_NE(std::string(e.what()).find("_noAdsConfig is not set"), std::string::npos) << e.what();
  }
  // The missing setting concerns ads, yet analytics is absent too, which shows that the settings
  // are checked before the first binding.
  std::shared_ptr<Analytics::IAnalyticsService> analytics;
  EXPECT_FALSE(container.TryGetComponent(analytics));
}

TEST(SocialSdkInstallerTest, InitialisesOnceAndALaterInstallOnlyReportsTheActivation) {
  Engine::Sdk::SocialSdk& social = Engine::Sdk::Social();
  // The SDK object is shared, and an earlier initialisation would make the first Install below
  // behave like a second one.
  social.Reset();
  SocialSdkIntegration::SocialSdkInstaller installer;
  Container container;
  Engine::Log::ScopedCapture log;
  installer.Install(container);
  EXPECT_EQ(social.Activations(), 0) << "not before its callback";
  // The initialisation callback arrives during Update, and the first activation is reported from
  // there.
  social.Update(1.0);
  EXPECT_EQ(social.Activations(), 1);
  EXPECT_TRUE(
      log->Contains(Engine::LogLevel::Info,
                    "<color=darkblue>Modules.SocialSdkIntegration.SocialSdkInstaller:</color> social SDK initialised"));
  // The SDK is already up, so this Install reports the activation directly and the count reaches 2
  // without another Update.
  installer.Install(container);
  EXPECT_EQ(social.Activations(), 2);
  social.Reset();
}

}  // namespace
}  // namespace Modules::OrvanePack::Installers
