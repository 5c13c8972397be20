/*
 * Checks the group of game systems that a provider asset builds, by comparing the names the group
 * reports with a fixed list. GetSystems takes the world, an end-of-frame group and a root group,
 * and returns the game group; its result depends on whether an AppContainer exists, whether the
 * tracker services are bound in it, and whether the settings references are set. The four tests
 * walk through those conditions: no container, everything present, services not bound, one
 * reference cleared. They call neither Init nor Run on the group, so they pin down its composition
 * and its logging, not the behaviour of the systems inside.
 */
#include "game/game_flow/RungmarkProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/Haptics.h"
#include "game/ads/InterstitialShowDecider.h"
#include "game/analytics/OrvaneAnalyticsService.h"
#include "game/analytics/TrackerServices.h"
#include "game/frame/AppContainer.h"

namespace Modules::Rungmark {
namespace {

using namespace Engine::Ecs;

// A provider asset with a fresh settings asset behind every reference.
RungmarkProvider FullProvider() {
  // Tests start from this complete provider and take away only what they are about. An empty
  // reference makes GetSystems return an empty group, so a new required settings reference has to
  // be filled here too, or the order tests would fail for the wrong reason.
  RungmarkProvider p;
  p.playerConfig.Target = std::make_shared<PlayerConfig>();
  p.npcConfig.Target = std::make_shared<NpcConfig>();
  p.ballConfig.Target = std::make_shared<BallConfig>();
  p.stairsConfig.Target = std::make_shared<StairsConfig>();
  p.characterConfig.Target = std::make_shared<CharacterConfig>();
  p.platformConfig.Target = std::make_shared<PlatformConfig>();
  p.colorConfig.Target = std::make_shared<ColorConfig>();
  p.cameraFocusConfig.Target = std::make_shared<CameraFocusConfig>();
  p.tutorialConfig.Target = std::make_shared<TutorialConfig>();
  p.finishConfig.Target = std::make_shared<FinishConfig>();
  p.namesList.Target = std::make_shared<NamesList>();
  p.plankHolderConfig.Target = std::make_shared<PlankHolderConfig>();
  p._stateTrackSystems.Target = std::make_shared<OrvanePack::StateTrackers::StateTrackSystemsBuilder>();
  return p;
}

// What the publisher pack binds for the state trackers.
void BindPackServices(Root::ContainerComponentModel::IContainer& c) {
  using namespace OrvanePack::StateTrackers;
  // The analytics service gets an empty receiver list, and two of the services below take a null
  // pointer. That is enough here because the tests describe the built group without running its
  // systems.
  c.Bind<OrvanePack::Analytics::IAnalyticsService>(std::make_shared<OrvanePack::Analytics::OrvaneAnalyticsService>(
      OrvanePack::Analytics::OrvaneAnalyticsService::ReceiverList{}));
  c.Bind<IConnectionStatusService>(std::make_shared<ConnectionStatusService>());
  c.Bind<IContinueForAdCounterService>(std::make_shared<ContinueForAdCounter>());
  c.Bind<ICurrentLevelProviderService>(std::make_shared<CurrentLevelProvider>());
  c.Bind<ILevelInfoProviderSerivce>(std::make_shared<LevelInfoProvider>(nullptr));
  c.Bind<ILevelProgressProviderService>(std::make_shared<LevelProgressProviderService>());
  c.Bind<ILevelResultProviderService>(std::make_shared<LevelResultProvider>());
  c.Bind<ILevelTimerService>(std::make_shared<LevelTimer>());
  c.Bind<ILevelStartsProviderService>(std::make_shared<LevelStartsProviderService>());
  c.Bind<BaseAds::InterstitialShowDecider>(std::make_shared<BaseAds::InterstitialShowDecider>(30.0f, nullptr, 4));
}

// No scene and no AppContainer are created here, so this case relies on no instance being left
// over from a test that ran earlier in the same process. The other tests keep their container in a
// local SceneManager for that reason as well: it goes away when the test ends.
TEST(RungmarkProvider, WithoutTheAppContainerItWarnsVibratesOnceAndStaysEmpty) {
  World world;
  SystemGroup root(world);
  SystemGroup endFrame(world, "EndFrame");
  RungmarkProvider provider = FullProvider();
  // The haptics object is shared, so its history may hold pulses from earlier tests. Clearing it
  // first makes the expected size of 1 count only what GetSystems does below.
  Engine::MainHaptics().ClearHistory();
  // The capture has to be in place before GetSystems, because the warning is logged during that
  // call.
  Engine::Log::ScopedCapture capture;
  auto group = provider.GetSystems(world, endFrame, root);
  EXPECT_EQ(group->Name(), "RungmarkGame");
  EXPECT_TRUE(group->Describe().empty());
  EXPECT_TRUE(endFrame.Describe().empty()) << "nothing is registered on EndFrame";
  EXPECT_EQ(Engine::MainHaptics().History().size(), 1u);
  EXPECT_EQ(capture->Count(Engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(capture->Contains(Engine::LogLevel::Warning,
                                "<color=darkblue>CommonTemplate:</color> App container not initialized, resolved via "
                                "init scene load\nLOOK AT:"));
}

// The game group in its fixed order, nested groups' members indented.
const std::vector<std::string>& FullOrder() {
  // Each string must match what Describe prints, character for character: a nested group appears
  // as "group " plus its name, and its members follow with two leading spaces. The test without
  // trackers filters on exactly these two forms. The cleanup of old states stands before the
  // state-entry handlers, and the restart handler before the next-level one, so that a restart can
  // be handled as a next-level entry in the same frame.
  static const std::vector<std::string> order = {"Modules::Rungmark::GameInit",
                                                 "PlayersSetupSystem",
                                                 "BallSystem",
                                                 "CharacterSystem",
                                                 "WinAnimatorSystem",
                                                 "GeyserSystem",
                                                 "PlayerSystem",
                                                 "PlankSystem",
                                                 "StairsSystem",
                                                 "NpcSystem",
                                                 "PlatformSystem",
                                                 "BoostSystem",
                                                 "LerpSystem",
                                                 "HolderSystem",
                                                 "VanishingSystem",
                                                 "CollectableSystem",
                                                 "LerpCoinSystem",
                                                 "CameraFocusSystem",
                                                 "PlankSpawnerSystem",
                                                 "BoostSpawnSystem",
                                                 "RoundCompletionTracker",
                                                 "BoostTimerSystem",
                                                 "ArrowTargetSystem",
                                                 "ArrowStairsSystem",
                                                 "TutorialArrowsSystem",
                                                 "LevelNumberSystem",
                                                 "PlayerProgressBarSystem",
                                                 "group StateTrackSystems",
                                                 "  Modules::OrvanePack::StateTrackers::ContinueForAdTrackSystem",
                                                 "  Modules::OrvanePack::StateTrackers::CurrentLevelTrackSystem",
                                                 "  Modules::OrvanePack::StateTrackers::LevelProgressTrackSystem",
                                                 "  Modules::OrvanePack::StateTrackers::LevelResultTrackSystem",
                                                 "  Modules::OrvanePack::StateTrackers::LevelTimerTrackSystem",
                                                 "  Modules::OrvanePack::StateTrackers::LevelStartsTrackSystem",
                                                 "  Modules::OrvanePack::StateTrackers::LevelCompletedEventSubmiter",
                                                 "  Modules::OrvanePack::StateTrackers::LevelFailedEventSubmiter",
                                                 "  Modules::OrvanePack::StateTrackers::LevelRestartedEventSubmiter",
                                                 "  Modules::OrvanePack::StateTrackers::LevelStartedEventSubmiter",
                                                 "  Modules::OrvanePack::StateTrackers::InterstitialAdInvoker",
                                                 "  Modules::OrvanePack::StateTrackers::RoundResultSeenSystem",
                                                 "EndGameStateProcessing",
                                                 "Modules::EventGroup::StateCleanupSystem",
                                                 "Modules::Rungmark::EventHandlers::OnRestartRoundEnter",
                                                 "Modules::Rungmark::EventHandlers::LevelLoadFailureSystem",
                                                 "Modules::Rungmark::EventHandlers::OnNextLevelEnter",
                                                 "Modules::Rungmark::EventHandlers::OnGamePlayStateEnter",
                                                 "Modules::Rungmark::EventHandlers::OnEndGameStateEnter",
                                                 "Modules::Rungmark::EventHandlers::OnRoundCompletedEnter",
                                                 "Modules::Rungmark::EventHandlers::OnRoundFailedEnter",
                                                 "Modules::Utils::TimedDestructorSystem"};
  // The list is a function-local static, built on the first call, so the returned reference stays
  // valid for the rest of the run.
  return order;
}

// The order is the contract every system relies on: what runs before what in a frame.
TEST(RungmarkProvider, BuildsTheGameGroupInItsFixedOrder) {
  // The clock is declared before the scene manager that is constructed on it, so it is also
  // destroyed after it.
  Engine::GameClock clock;
  Engine::SceneManager scenes(clock);
  scenes.GetScene().CreateObject("Application").AddComponent<Root::ContainerComponentModel::AppContainer>();
  // An ASSERT rather than an EXPECT, because the next line dereferences the instance.
  ASSERT_NE(Root::ContainerComponentModel::AppContainer::Instance(), nullptr);
  // Binding has to come before GetSystems, which needs the services while it builds the group;
  // with nothing bound the trackers are left out, as the next test shows.
  BindPackServices(*Root::ContainerComponentModel::AppContainer::Instance());

  World world;
  SystemGroup root(world);
  SystemGroup endFrame(world, "EndFrame");
  RungmarkProvider provider = FullProvider();
  auto group = provider.GetSystems(world, endFrame, root);
  EXPECT_EQ(group->Name(), "RungmarkGame");
  const std::vector<std::string>& expected = FullOrder();
  // Whole vectors are compared, so an added, missing or moved system fails here. Whoever changes
  // the group on purpose has to change FullOrder in the same way.
  EXPECT_EQ(group->Describe(), expected);
  // The one-frame entries land on the group passed in as endFrame, not on the returned game group,
  // and their order is checked too.
  EXPECT_EQ(endFrame.Describe(),
            (std::vector<std::string>{"one-frame Modules::EventGroup::StateEnter", "one-frame Geysered"}));
}

TEST(RungmarkProvider, WithoutThePacksServicesTheGameRunsWithoutTheTrackersAndSaysWhy) {
  Engine::GameClock clock;
  Engine::SceneManager scenes(clock);
  // The container exists but BindPackServices is not called, which is the only difference in setup
  // from the full build.
  scenes.GetScene().CreateObject("Application").AddComponent<Root::ContainerComponentModel::AppContainer>();
  World world;
  SystemGroup root(world);
  SystemGroup endFrame(world, "EndFrame");
  RungmarkProvider provider = FullProvider();
  Engine::Log::ScopedCapture capture;
  auto group = provider.GetSystems(world, endFrame, root);
  const auto members = group->Describe();
  EXPECT_EQ(std::count(members.begin(), members.end(), "group StateTrackSystems"), 0);
  std::vector<std::string> withoutTrackers;
  // rfind with position 0 can match only at the start, so it returns 0 for an indented name such
  // as "  Modules::OrvanePack::StateTrackers::LevelTimerTrackSystem", which is dropped, and npos
  // for "BallSystem", which is kept. Of the 50 entries, the group heading and its 12 members go
  // and 37 remain.
  for (const std::string& name : FullOrder())
    if (name != "group StateTrackSystems" && name.rfind("  ", 0) != 0) withoutTrackers.push_back(name);
  EXPECT_EQ(members, withoutTrackers) << "every other game system is still there, in its place";
  // Two fragments are checked: one says what was left out, the other that something was not found
  // in the container.
  EXPECT_TRUE(capture->Contains(Engine::LogLevel::Error, "the state trackers are not built"));
  EXPECT_TRUE(capture->Contains(Engine::LogLevel::Error, "is not at container"));
}

TEST(RungmarkProvider, ASettingsReferenceLeftOutIsAnErrorAndAnEmptyGroup) {
  Engine::GameClock clock;
  Engine::SceneManager scenes(clock);
  scenes.GetScene().CreateObject("Application").AddComponent<Root::ContainerComponentModel::AppContainer>();
  World world;
  SystemGroup root(world);
  SystemGroup endFrame(world, "EndFrame");
  RungmarkProvider provider = FullProvider();
  // Assigning an empty value replaces the whole reference, leaving it without the target
  // FullProvider gave it. Unlike absent tracker services, which cost only the tracker group, one
  // absent settings reference empties the entire group.
  provider.finishConfig = {};
  Engine::Log::ScopedCapture capture;
  auto group = provider.GetSystems(world, endFrame, root);
  EXPECT_TRUE(group->Describe().empty());
  // The message carries the field's name, so renaming the field or rewording the message has to be
  // matched here.
  EXPECT_TRUE(capture->Contains(Engine::LogLevel::Error, "finishConfig is not set"));
}

}  // namespace
}  // namespace Modules::Rungmark
