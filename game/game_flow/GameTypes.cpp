/*
 * Gathers the registration of the game's types into one call, delegating to a function per module
 * and registering this folder's own three types directly.
 */
#include "game/game_flow/GameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/ads/AdsTypes.h"
#include "game/analytics/AnalyticsTypes.h"
#include "game/cameras/CameraTypes.h"
#include "game/currency/CurrencyTypes.h"
#include "game/frame/FrameTypes.h"
#include "game/game_flow/PauseButton.h"
#include "game/game_flow/PauseSystem.h"
#include "game/game_flow/RungmarkProvider.h"
#include "game/hazards/EffectTypes.h"
#include "game/hud/HudTypes.h"
#include "game/levels/LevelTypes.h"
#include "game/race/RaceAiTypes.h"
#include "game/race/RaceTypes.h"
#include "game/scene_bridges/BridgeTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/sound/SoundTypes.h"
#include "game/utils/UtilTypes.h"

namespace Modules {

// A new module's register function has to be added to this list, or this call leaves its types
// unknown to content.
void RegisterGameTypes() {
  RegisterFrameTypes();
  RegisterBridgeTypes();
  RegisterLevelTypes();
  RegisterScreenTypes();
  RegisterCurrencyTypes();
  RegisterUtilTypes();
  RegisterCameraTypes();
  RegisterEffectTypes();
  RegisterRaceTypes();
  RegisterRaceAiTypes();
  RegisterHudTypes();
  RegisterAdsTypes();
  RegisterAnalyticsTypes();
  RegisterSoundTypes();
  // The two providers are registered as settings types, so content refers to them as assets, while
  // PauseButton is registered as a component to be placed on a scene object.
  Engine::SettingsTypes().Register<Rungmark::RungmarkProvider>("RungmarkProvider");
  Engine::SettingsTypes().Register<Rungmark::PauseSystemsProvider>("PauseSystemsProvider");
  Engine::ComponentTypes().Register<Rungmark::PauseButton>("PauseButton");
}

}  // namespace Modules
