/*
 * Enters the race HUD's classes into the engine's type registries, pairing each class with a
 * string spelled like its name. Scene components go to one registry and settings to the other, so
 * a new HUD class needs its include above and a line in the registry that fits its base class.
 */
#include "game/hud/HudTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/hud/ArrowStairs2D.h"
#include "game/hud/BoostTimer.h"
#include "game/hud/CollectableCounter.h"
#include "game/hud/DragHint.h"
#include "game/hud/GuidanceProvider.h"
#include "game/hud/LevelNumber.h"
#include "game/hud/NamesList.h"
#include "game/hud/PlayerMarker.h"
#include "game/hud/PlayerProgressBar.h"
#include "game/hud/RoundResultCard.h"
#include "game/hud/TutorialArrows.h"

namespace Modules {

void RegisterHudTypes() {
  Engine::ComponentTypes().Register<PlayerProgressBar>("PlayerProgressBar");
  Engine::ComponentTypes().Register<LevelNumber>("LevelNumber");
  Engine::ComponentTypes().Register<ArrowStairs2D>("ArrowStairs2D");
  Engine::ComponentTypes().Register<TutorialArrows>("TutorialArrows");
  Engine::ComponentTypes().Register<BoostTimer>("BoostTimer");
  Engine::ComponentTypes().Register<CollectableCounter>("CollectableCounter");
  Engine::ComponentTypes().Register<PlayerMarker>("PlayerMarker");
  Engine::ComponentTypes().Register<RoundResultCard>("RoundResultCard");
  Engine::ComponentTypes().Register<DragHint>("DragHint");
  // GuidanceProvider derives from SettingsAsset, not from SceneComponent, so it belongs in the
  // settings registry.
  Engine::SettingsTypes().Register<NamesList>("NamesList");
  Engine::SettingsTypes().Register<GuidanceProvider>("GuidanceProvider");
}

}  // namespace Modules
