// Loads the level the counter names when asked, shows the loading view meanwhile,
// and once the asset is in (and a short minimum has passed) instantiates it and
// turns its entity templates into entities. Loads are polled once per frame.
#pragma once

#include <memory>

#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "engine/ecs/World.h"
#include "engine/scene/Handles.h"
#include "game/frame/TimeService.h"
#include "game/levels/LevelAssetLoad.h"
#include "game/levels/LevelLoadingView.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/levels/LevelSignals.h"
#include "game/levels/LevelsCollection.h"

namespace Engine {
class AssetLoader;
class NavWorld;
class Scene;
}  // namespace Engine

namespace Modules::LevelSpawner {

// Where levels come from and go to. Each may be null: the running application's
// loader and navigation and the game scene stand in.
struct LevelSpawnerPlace {
  Engine::AssetLoader* Loader = nullptr;
  Engine::Scene* Scene = nullptr;
  Engine::NavWorld* Navigation = nullptr;
};

class LevelAssetSpawner final : public Engine::Ecs::IRunSystem {
 public:
  // The shortest time between a request and its spawn, so the loading view is
  // seen to run even when the asset is already at hand.
  static constexpr float MinLoadSeconds = 0.3f;

  LevelAssetSpawner(std::shared_ptr<const LevelsCollection> levelsCollection, LevelLoadingView* loadingView,
                    LevelSpawnerPlace place = {});
  ~LevelAssetSpawner() override;
  void Run() override;

 private:
  void PollLoads();
  void Spawn(Engine::Ecs::Entity loadEntity, const LevelAssetLoad& load);
  void Request();
  Engine::AssetLoader& Loader();
  Engine::Scene& TargetScene();

  std::shared_ptr<const LevelsCollection> _levelsCollection;
  Engine::ComponentHandle<LevelLoadingView> _loadingView;
  bool _loadingViewPresents;
  LevelSpawnerPlace _place;
  // Only made when there is neither a given loader nor a running application.
  std::unique_ptr<Engine::AssetLoader> _ownLoader;

  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<SpawnLevelSignal>> _signal{this, "_signal"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelAssetLoad>, Engine::Ecs::Exc<AssetSpawnedTag>> _currentAsset{
      this, "_currentAsset"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelAssetLoad, AssetSpawnedTag>> _prevAsset{this, "_prevAsset"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelEntityTag>> _levelEntity{this, "_levelEntity"};
  Engine::Ecs::Inject<Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::Inject<LevelProgressionInfo> _sessionData{this, "_sessionData"};
};

}  // namespace Modules::LevelSpawner
