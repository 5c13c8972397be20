/*
 * Enters the level loader's types under fixed text names, components in one registry and settings
 * in another, so renaming a class does not by itself change its registered name.
 */
#include "game/levels/LevelTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/levels/AnimatedLevelLoadingView.h"
#include "game/levels/LevelSpawnerProvider.h"
#include "game/levels/LevelsCollection.h"

namespace Modules {

void RegisterLevelTypes() {
  Engine::ComponentTypes().Register<LevelSpawner::AnimatedLevelLoadingView>("AnimatedLevelLoadingView");
  Engine::ComponentTypes().Register<LevelSpawner::LevelSpawnerProvider>("LevelSpawnerProvider");
  Engine::SettingsTypes().Register<LevelSpawner::LevelsCollection>("LevelsCollection");
}

}  // namespace Modules
