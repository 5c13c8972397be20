// Throws the previous level away once the next one has been spawned in this frame:
// its entities (and so its scene objects) and its load.
#pragma once

#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "game/levels/LevelAssetLoad.h"
#include "game/levels/LevelSignals.h"

namespace Modules::LevelSpawner {

class SpawnedLevelCleanupSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelSpawnedSignal>> _signal{this, "_signal"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelEntityTag, CleanEntityTag>> _prevEntities{this, "_prevEntities"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelAssetLoad, CleanEntityTag>> _prevLevel{this, "_prevLevel"};
};

}  // namespace Modules::LevelSpawner
