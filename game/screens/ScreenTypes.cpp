/*
 * Fills two engine registries, one for components and one for settings assets, pairing each type
 * with a string name. The names are plain class names without their namespace, so types from
 * UICoreECS, DefaultEntities and Rungmark share one set of component names.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/game_flow/StateTransitionButton.h"
#include "game/game_flow/TTSButton.h"
#include "game/screens/ECSUIScreen.h"
#include "game/screens/InstantSwitchers.h"
#include "game/screens/PanelButton.h"
#include "game/screens/ScreensCollection.h"
#include "game/screens/ShowScreenButton.h"
#include "game/screens/TimedSwitchers.h"
#include "game/screens/UICoreSystemsProvider.h"

namespace Modules {

void RegisterScreenTypes() {
  Engine::ComponentRegistry& components = Engine::ComponentTypes();
  components.Register<UICoreECS::ECSUIScreen>("ECSUIScreen");
  components.Register<UICoreECS::UICoreSystemsProvider>("UICoreSystemsProvider");
  components.Register<UICoreECS::ActiveSwitcher>("ActiveSwitcher");
  components.Register<UICoreECS::CanvasSwitcher>("CanvasSwitcher");
  components.Register<UICoreECS::RaycasterSwitcher>("RaycasterSwitcher");
  // The timed switchers are registered one by one; their shared base ATimedSwitcher is not.
  components.Register<UICoreECS::MoveScreenSwitch>("MoveScreenSwitch");
  // The string repeats the class's spelling, so a lookup by name has to use exactly this form.
  components.Register<UICoreECS::SleepSwithcer>("SleepSwithcer");
  components.Register<UICoreECS::AnimatorScreenSwitch>("AnimatorScreenSwitch");
  components.Register<UICoreECS::DefaultEntities::ShowScreenButton>("ShowScreenButton");
  components.Register<UICoreECS::DefaultEntities::PanelButton>("PanelButton");
  components.Register<Rungmark::StateTransitionButton>("StateTransitionButton");
  components.Register<Rungmark::TTSButton>("TTSButton");

  Engine::SettingsRegistry& settings = Engine::SettingsTypes();
  // All three are needed: a collection refers to layer assets, and a layer refers to entry assets.
  settings.Register<UICoreECS::ScreensCollection>("ScreensCollection");
  settings.Register<UICoreECS::ScreenCollectionLayer>("ScreenCollectionLayer");
  settings.Register<UICoreECS::ScreenIDEntry>("ScreenIDEntry");
}

}  // namespace Modules
