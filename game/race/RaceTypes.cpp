/*
 * Enters the race's entity templates in the component registry and its tuning classes in the
 * settings registry, each under a string equal to its class name. The strings are separate
 * literals, so renaming a class does not change its registered name. A new template or settings
 * class needs its own line here.
 */
#include "game/race/RaceTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/race/CharacterTemplate.h"
#include "game/race/LevelTemplates.h"
#include "game/race/PlankSpawnerTemplate.h"
#include "game/race/PlankTemplate.h"
#include "game/race/RaceSettings.h"
#include "game/race/StairsTemplate.h"

namespace Modules {

void RegisterRaceTypes() {
  // Registering again returns the first entry, so a second call is harmless.
  Engine::ComponentRegistry& components = Engine::ComponentTypes();
  components.Register<CharacterTemplate>("CharacterTemplate");
  components.Register<PlankTemplate>("PlankTemplate");
  components.Register<StairsTemplate>("StairsTemplate");
  components.Register<PlankSpawnerTemplate>("PlankSpawnerTemplate");
  components.Register<LevelConfigTemplate>("LevelConfigTemplate");
  components.Register<FinishTemplate>("FinishTemplate");
  components.Register<ArrowStairs3DTemplate>("ArrowStairs3DTemplate");

  // Taken by reference, like the component registry above: registrations made on a local copy
  // would be lost when the function returns.
  Engine::SettingsRegistry& settings = Engine::SettingsTypes();
  settings.Register<PlayerConfig>("PlayerConfig");
  settings.Register<NpcConfig>("NpcConfig");
  settings.Register<CharacterConfig>("CharacterConfig");
  settings.Register<StairsConfig>("StairsConfig");
  settings.Register<PlankHolderConfig>("PlankHolderConfig");
  settings.Register<ColorConfig>("ColorConfig");
  settings.Register<FinishConfig>("FinishConfig");
  settings.Register<CameraFocusConfig>("CameraFocusConfig");
  settings.Register<TutorialConfig>("TutorialConfig");
}

}  // namespace Modules
