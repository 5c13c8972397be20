// The settings asset that builds the game's own group, "RungmarkGame": every
// race, HUD and state-entry system in the one fixed order the game's logic runs
// in each frame, each made with the settings it needs.
#pragma once

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/analytics/StateTrackSystemsBuilder.h"
#include "game/frame/ISystemsProvider.h"
#include "game/hazards/HazardSettings.h"
#include "game/hud/NamesList.h"
#include "game/race/RaceSettings.h"

namespace Modules::Rungmark {

class RungmarkProvider : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  Engine::AssetRef<PlayerConfig> playerConfig;
  Engine::AssetRef<NpcConfig> npcConfig;
  Engine::AssetRef<BallConfig> ballConfig;
  Engine::AssetRef<StairsConfig> stairsConfig;
  Engine::AssetRef<CharacterConfig> characterConfig;
  Engine::AssetRef<PlatformConfig> platformConfig;
  Engine::AssetRef<ColorConfig> colorConfig;
  Engine::AssetRef<CameraFocusConfig> cameraFocusConfig;
  Engine::AssetRef<TutorialConfig> tutorialConfig;
  Engine::AssetRef<FinishConfig> finishConfig;
  Engine::AssetRef<NamesList> namesList;
  Engine::AssetRef<OrvanePack::StateTrackers::StateTrackSystemsBuilder> _stateTrackSystems;
  Engine::AssetRef<PlankHolderConfig> plankHolderConfig;

  static void Describe(Engine::FieldList<RungmarkProvider>& f);

  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;

  // The warning logged when the game scene runs without the start scene's container.
  static const char* const MissingContainerWarning;

 private:
  // The name of the first settings field left empty, or null when all are set.
  const char* MissingSettings() const;
};

}  // namespace Modules::Rungmark
