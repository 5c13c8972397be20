/*
 * Hands the module's scene components and settings types to two separate engine registries, each
 * under a text name. A new type has to be added to the list of its own kind here to be registered
 * with the others.
 */
#include "game/utils/UtilTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/utils/AnimTween.h"
#include "game/utils/DestroyInTime.h"
#include "game/utils/MappingRange.h"
#include "game/utils/TapAnimTrigger.h"
#include "game/utils/TapFX.h"
#include "game/utils/UpgradableValue.h"
#include "game/utils/UpgradableVector.h"
#include "game/utils/VibroSettingsInstaller.h"
#include "game/utils/VibroSwitchButton.h"

namespace Modules {

void RegisterUtilTypes() {
  Engine::ComponentRegistry& components = Engine::ComponentTypes();
  // The names are plain strings that the compiler does not tie to the classes, so renaming a class
  // leaves its registered name unchanged until the string is edited too.
  components.Register<Utils::SceneComponents::DestroyInTime>("DestroyInTime");
  components.Register<Utils::SceneComponents::AnimTween>("AnimTween");
  components.Register<Utils::SceneComponents::TapAnimTrigger>("TapAnimTrigger");
  components.Register<Utils::SceneComponents::TapFX>("TapFX");
  components.Register<VibroService::VibroSwitchButton>("VibroSwitchButton");

  Engine::SettingsRegistry& settings = Engine::SettingsTypes();
  settings.Register<Upgradables::Data::UpgradableValue>("UpgradableValue");
  settings.Register<Upgradables::Data::UpgradableVector>("UpgradableVector");
  settings.Register<Utils::Data::MappingRange>("MappingRange");
  settings.Register<VibroService::VibroSettingsInstaller>("VibroSettingsInstaller");
}

}  // namespace Modules
