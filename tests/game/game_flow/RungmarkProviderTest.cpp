#include "game/game_flow/RungmarkProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/Haptics.h"
#include "game/frame/AppContainer.h"

namespace Modules::Rungmark {
namespace {

using namespace Engine::Ecs;

// A provider asset with a fresh settings asset behind every reference.
RungmarkProvider FullProvider() {
  RungmarkProvider p;
  p.playerConfig.Target = std::make_shared<PlayerConfig>();
  p.npcConfig.Target = std::make_shared<NpcConfig>();
  p.stairsConfig.Target = std::make_shared<StairsConfig>();
  p.characterConfig.Target = std::make_shared<CharacterConfig>();
  p.colorConfig.Target = std::make_shared<ColorConfig>();
  p.cameraFocusConfig.Target = std::make_shared<CameraFocusConfig>();
  p.tutorialConfig.Target = std::make_shared<TutorialConfig>();
  p.finishConfig.Target = std::make_shared<FinishConfig>();
  p.namesList.Target = std::make_shared<NamesList>();
  p.plankHolderConfig.Target = std::make_shared<PlankHolderConfig>();
  return p;
}

TEST(RungmarkProvider, WithoutTheAppContainerItWarnsVibratesOnceAndStaysEmpty) {
  World world;
  SystemGroup root(world);
  SystemGroup endFrame(world, "EndFrame");
  RungmarkProvider provider = FullProvider();
  Engine::MainHaptics().ClearHistory();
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

// The order is the contract every system relies on: what runs before what in a frame.
TEST(RungmarkProvider, BuildsTheGameGroupInItsFixedOrder) {
  Engine::GameClock clock;
  Engine::SceneManager scenes(clock);
  scenes.GetScene().CreateObject("Application").AddComponent<Root::ContainerComponentModel::AppContainer>();
  ASSERT_NE(Root::ContainerComponentModel::AppContainer::Instance(), nullptr);

  World world;
  SystemGroup root(world);
  SystemGroup endFrame(world, "EndFrame");
  RungmarkProvider provider = FullProvider();
  auto group = provider.GetSystems(world, endFrame, root);
  EXPECT_EQ(group->Name(), "RungmarkGame");
  const std::vector<std::string> expected = {"Modules::Rungmark::GameInit",
                                             "PlayersSetupSystem",
                                             "CharacterSystem",
                                             "WinAnimatorSystem",
                                             "PlayerSystem",
                                             "PlankSystem",
                                             "StairsSystem",
                                             "NpcSystem",
                                             "LerpSystem",
                                             "HolderSystem",
                                             "VanishingSystem",
                                             "CameraFocusSystem",
                                             "PlankSpawnerSystem",
                                             "RoundCompletionTracker",
                                             "ArrowTargetSystem",
                                             "ArrowStairsSystem",
                                             "TutorialArrowsSystem",
                                             "LevelNumberSystem",
                                             "PlayerProgressBarSystem",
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
  EXPECT_EQ(group->Describe(), expected);
  EXPECT_EQ(endFrame.Describe(),
            (std::vector<std::string>{"one-frame Modules::EventGroup::StateEnter", "one-frame Geysered"}));
}

TEST(RungmarkProvider, ASettingsReferenceLeftOutIsAnErrorAndAnEmptyGroup) {
  Engine::GameClock clock;
  Engine::SceneManager scenes(clock);
  scenes.GetScene().CreateObject("Application").AddComponent<Root::ContainerComponentModel::AppContainer>();
  World world;
  SystemGroup root(world);
  SystemGroup endFrame(world, "EndFrame");
  RungmarkProvider provider = FullProvider();
  provider.finishConfig = {};
  Engine::Log::ScopedCapture capture;
  auto group = provider.GetSystems(world, endFrame, root);
  EXPECT_TRUE(group->Describe().empty());
  EXPECT_TRUE(capture->Contains(Engine::LogLevel::Error, "finishConfig is not set"));
}

}  // namespace
}  // namespace Modules::Rungmark
