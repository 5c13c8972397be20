/*
 * Builds the level-loading system group and publishes the level counter. The counter is read from
 * the store before it is registered on the main group, so systems don't start from the default 0.
 */
#include "game/levels/LevelSpawnerProvider.h"

#include "engine/core/Assert.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/levels/SpawnedLevelCleanupSystem.h"

namespace Modules::LevelSpawner {

std::unique_ptr<Engine::Ecs::SystemGroup> LevelSpawnerProvider::GetSystems(Engine::Ecs::World& world,
                                                                           Engine::Ecs::SystemGroup&,
                                                                           Engine::Ecs::SystemGroup& mainSystems) {
  RM_ASSERT(_levels.Target != nullptr, "LevelSpawnerProvider needs its levels collection");
  LevelSpawnerPlace place = Place;
  if (place.Scene == nullptr && IsAttached()) place.Scene = &GetScene();

  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, "LevelSpawner");
  // The order matters: the old spawned signal is cleared before the spawner can raise a new one,
  // and the cleanup comes after the spawner to see it in the same frame. The request signal is
  // cleared only once the spawner has read it.
  group->OneFrame<LevelSpawnedSignal>();
  group->Add<LevelAssetSpawner>(_levels.Target, _levelLoadingView.Get(), place);
  group->OneFrame<SpawnLevelSignal>();
  group->Add<SpawnedLevelCleanupSystem>();

  auto progression = std::make_shared<LevelProgressionInfo>();
  progression->Load();
  mainSystems.AddService<LevelProgressionInfo>(progression);
  return group;
}

void LevelSpawnerProvider::Describe(Engine::FieldList<LevelSpawnerProvider>& f) {
  f.Field("_levels", &LevelSpawnerProvider::_levels);
  f.Field("_levelLoadingView", &LevelSpawnerProvider::_levelLoadingView);
}

}  // namespace Modules::LevelSpawner
