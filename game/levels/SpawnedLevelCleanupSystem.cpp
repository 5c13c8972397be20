#include "game/levels/SpawnedLevelCleanupSystem.h"

namespace Modules::LevelSpawner {

void SpawnedLevelCleanupSystem::Run() {
  if (_signal->IsEmpty()) return;
  for (int i : _prevEntities->Iterate()) _prevEntities->GetEntity(i).Destroy();
  for (int i : _prevLevel->Iterate()) {
    _prevLevel->Get1(i).Handle.Release();
    _prevLevel->GetEntity(i).Destroy();
  }
  // Assets are shared and counted: releasing the handle frees the old level once
  // no copy of it is referenced, so there is no separate sweep to ask for.
}

}  // namespace Modules::LevelSpawner
