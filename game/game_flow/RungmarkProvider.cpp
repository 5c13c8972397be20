/*
 * Checks that the game can run, then builds the group its frame logic lives in. GetSystems hands
 * back a group even when the app container or a required setting is missing; that group is empty,
 * and the end-of-frame removals are not registered. Otherwise the settings go from the asset
 * references into the systems' constructors. The order of the Add calls carries the state changes:
 * race systems first, then the trackers, the cleanup of old states, and the handlers that answer a
 * newly entered one. StateEnter is the mark that ties these steps together.
 */
#include "game/game_flow/RungmarkProvider.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/Haptics.h"
#include "game/frame/AppContainer.h"
#include "game/game_flow/GameInit.h"
#include "game/game_flow/GameStates.h"
#include "game/game_flow/LevelLoadFailureSystem.h"
#include "game/game_flow/OnEndGameStateEnter.h"
#include "game/game_flow/OnGamePlayStateEnter.h"
#include "game/game_flow/OnNextLevelEnter.h"
#include "game/game_flow/OnRestartRoundEnter.h"
#include "game/game_flow/OnRoundCompletedEnter.h"
#include "game/game_flow/OnRoundFailedEnter.h"
#include "game/game_flow/StateCleanupSystem.h"
#include "game/hazards/BallSystem.h"
#include "game/hazards/BoostSystems.h"
#include "game/hazards/CoinSystems.h"
#include "game/hazards/GeyserSystem.h"
#include "game/hazards/PlatformSystem.h"
#include "game/hazards/VanishingSystem.h"
#include "game/hud/ArrowStairsSystem.h"
#include "game/hud/ArrowTargetSystem.h"
#include "game/hud/LevelNumberSystem.h"
#include "game/hud/PlayerProgressBarSystem.h"
#include "game/hud/TutorialArrowsSystem.h"
#include "game/race/CameraFocusSystem.h"
#include "game/race/CharacterSystem.h"
#include "game/race/EndGameStateProcessing.h"
#include "game/race/HolderSystem.h"
#include "game/race/LerpSystem.h"
#include "game/race/NpcSystem.h"
#include "game/race/PlankSpawnerSystem.h"
#include "game/race/PlankSystem.h"
#include "game/race/PlayerSystem.h"
#include "game/race/PlayersSetupSystem.h"
#include "game/race/RoundCompletionTracker.h"
#include "game/race/StairsSystem.h"
#include "game/race/WinAnimatorSystem.h"
#include "game/utils/TimerSystems.h"

namespace Modules::Rungmark {

using Engine::Ecs::SystemGroup;

const char* const RungmarkProvider::MissingContainerWarning =
    "<color=darkblue>CommonTemplate:</color> App container not initialized, resolved via init scene load\n"
    "LOOK AT: docs/start-scene.md";

// The names match the members' spelling, and MissingSettings reports the same ones, so a logged
// name leads straight to the field to fill in.
void RungmarkProvider::Describe(Engine::FieldList<RungmarkProvider>& f) {
  f.Field("playerConfig", &RungmarkProvider::playerConfig);
  f.Field("npcConfig", &RungmarkProvider::npcConfig);
  f.Field("ballConfig", &RungmarkProvider::ballConfig);
  f.Field("stairsConfig", &RungmarkProvider::stairsConfig);
  f.Field("characterConfig", &RungmarkProvider::characterConfig);
  f.Field("platformConfig", &RungmarkProvider::platformConfig);
  f.Field("colorConfig", &RungmarkProvider::colorConfig);
  f.Field("cameraFocusConfig", &RungmarkProvider::cameraFocusConfig);
  f.Field("tutorialConfig", &RungmarkProvider::tutorialConfig);
  f.Field("finishConfig", &RungmarkProvider::finishConfig);
  f.Field("namesList", &RungmarkProvider::namesList);
  f.Field("_stateTrackSystems", &RungmarkProvider::_stateTrackSystems);
  f.Field("plankHolderConfig", &RungmarkProvider::plankHolderConfig);
}

// Stops at the first gap: with npcConfig and ballConfig both unset it returns "npcConfig".
// _stateTrackSystems is not checked, because GetSystems can do without it. A new reference that
// GetSystems dereferences needs its own line here.
const char* RungmarkProvider::MissingSettings() const {
  if (!playerConfig) return "playerConfig";
  if (!npcConfig) return "npcConfig";
  if (!ballConfig) return "ballConfig";
  if (!stairsConfig) return "stairsConfig";
  if (!characterConfig) return "characterConfig";
  if (!platformConfig) return "platformConfig";
  if (!colorConfig) return "colorConfig";
  if (!cameraFocusConfig) return "cameraFocusConfig";
  if (!tutorialConfig) return "tutorialConfig";
  if (!finishConfig) return "finishConfig";
  if (!namesList) return "namesList";
  if (!plankHolderConfig) return "plankHolderConfig";
  return nullptr;
}

std::unique_ptr<SystemGroup> RungmarkProvider::GetSystems(Engine::Ecs::World& world, SystemGroup& endFrame,
                                                          SystemGroup&) {
  auto group = std::make_unique<SystemGroup>(world, "RungmarkGame");

  // Started at the game scene: the start scene builds the container and comes back here.
  if (Root::ContainerComponentModel::AppContainer::Instance() == nullptr) {
    Engine::Log::Warning(MissingContainerWarning);
    Engine::MainHaptics().PlayImpact(Engine::ImpactStyle::Medium);
    // With no current application the scene load is skipped; either way the caller gets the empty
    // group.
    if (Engine::Application* app = Engine::Application::Current()) app->Scenes().LoadScene(0);
    return group;
  }
  // A provider asset with a settings reference left out cannot make its systems;
  // the scene runs on without the game rather than with half of it.
  if (const char* missing = MissingSettings()) {
    Engine::Log::Error("RungmarkProvider " + Name() + ": " + missing + " is not set; the game group stays empty");
    return group;
  }

  // The publisher pack's trackers; a pack that is not installed leaves the game without them.
  std::unique_ptr<SystemGroup> stateTrackSystems;
  // Built here but added further down, after the race systems. An InjectorException leaves the
  // pointer null, so nothing is added later; an exception of another type leaves GetSystems.
  if (_stateTrackSystems) {
    try {
      stateTrackSystems = std::move(_stateTrackSystems->Build(world).StateTrackSystems());
    } catch (const Root::ContainerComponentModel::InjectorException& e) {
      Engine::Log::Error(std::string("RungmarkProvider: the state trackers are not built: ") + e.what());
    }
  }

  // From here on the settings are dereferenced without a test, which holds only because
  // MissingSettings returned null.
  group->Add<GameInit>();
  group->Add<PlayersSetupSystem>(*colorConfig.Get());
  // BallSystem keeps a reference to its config, not a copy, so the asset must outlive the group.
  group->Add<BallSystem>(*ballConfig.Get());
  group->Add<CharacterSystem>(*characterConfig.Get());
  group->Add<WinAnimatorSystem>(*finishConfig.Get());
  group->Add<GeyserSystem>();
  group->Add<PlayerSystem>(*playerConfig.Get());
  group->Add<PlankSystem>(*colorConfig.Get());
  group->Add<StairsSystem>(*stairsConfig.Get(), *colorConfig.Get());
  group->Add<NpcSystem>(*npcConfig.Get(), *stairsConfig.Get());
  group->Add<PlatformSystem>(*platformConfig.Get());
  group->Add<BoostSystem>();
  group->Add<LerpSystem>();
  group->Add<HolderSystem>(*plankHolderConfig.Get());
  group->Add<VanishingSystem>();
  group->Add<CollectableSystem>();
  group->Add<LerpCoinSystem>();
  group->Add<CameraFocusSystem>(*cameraFocusConfig.Get());
  group->Add<PlankSpawnerSystem>();
  group->Add<BoostSpawnSystem>();
  group->Add<RoundCompletionTracker>(*stairsConfig.Get());
  group->Add<BoostTimerSystem>();
  group->Add<ArrowTargetSystem>(*tutorialConfig.Get());
  group->Add<ArrowStairsSystem>(*colorConfig.Get());
  group->Add<TutorialArrowsSystem>(*colorConfig.Get());
  group->Add<LevelNumberSystem>();
  group->Add<PlayerProgressBarSystem>(*stairsConfig.Get(), *colorConfig.Get(), *namesList.Get());
  // Ahead of the cleanup, so in the frame of a state change the trackers run while the old state's
  // entity still exists beside the new one.
  if (stateTrackSystems) group->Add(std::move(stateTrackSystems));
  group->Add<EndGameStateProcessing>(*finishConfig.Get());
  // Divides the group: systems above can meet the old and the new state together, the handlers
  // below no longer do. When a race is won, the unmarked GamePlayState entity goes here, before
  // OnRoundCompletedEnter runs.
  group->Add<EventGroup::StateCleanupSystem>();
  // Has to stay between the cleanup and OnNextLevelEnter: the NextLevelState it creates is then
  // answered in this same frame, before the StateEnter mark is taken off.
  group->Add<EventHandlers::OnRestartRoundEnter>();
  group->Add<EventHandlers::LevelLoadFailureSystem>();
  group->Add<EventHandlers::OnNextLevelEnter>();
  group->Add<EventHandlers::OnGamePlayStateEnter>();
  group->Add<EventHandlers::OnEndGameStateEnter>();
  group->Add<EventHandlers::OnRoundCompletedEnter>();
  group->Add<EventHandlers::OnRoundFailedEnter>();
  group->Add<Utils::TimedDestructorSystem>();

  // Taking the mark off at the end of the frame makes each entry count once. If it stayed,
  // OnRoundCompletedEnter would pay the reward and advance the level every frame, and the cleanup,
  // which spares marked states, would never remove the old one.
  endFrame.OneFrame<EventGroup::StateEnter>();
  endFrame.OneFrame<Geysered>();
  return group;
}

}  // namespace Modules::Rungmark
