/*
 * Carries a level from request to spawn over several frames. `Run` polls the loads first and takes
 * a new request second, so a load started in this frame is first looked at in the next. `Request`
 * tags the old level, drops pending loads and starts a new one; `PollLoads` feeds the loading view
 * until the asset is ready, then calls `Spawn`. The state sits on the load entity: AssetSpawnedTag
 * moves it from the `_currentAsset` filter to `_prevAsset`, where the next request finds it.
 */
#include "game/levels/LevelAssetSpawner.h"

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/content/AssetLoader.h"
#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/nav/NavLevel.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/scene_bridges/SceneView.h"
#include "game/scene_bridges/ViewElement.h"

namespace Modules::LevelSpawner {

LevelAssetSpawner::LevelAssetSpawner(std::shared_ptr<const LevelsCollection> levelsCollection,
                                     LevelLoadingView* loadingView, LevelSpawnerPlace place)
    : _levelsCollection(std::move(levelsCollection)),
      _loadingView(loadingView),
      _loadingViewPresents(loadingView != nullptr),
      _place(place) {
  RM_ASSERT(_levelsCollection != nullptr, "LevelAssetSpawner needs a levels collection");
}

// Defined here, where AssetLoader is a complete type: the header only forward-declares it, and the
// unique_ptr `_ownLoader` must be able to delete it.
LevelAssetSpawner::~LevelAssetSpawner() = default;

Engine::AssetLoader& LevelAssetSpawner::Loader() {
  if (_place.Loader != nullptr) return *_place.Loader;
  if (Engine::Application* app = Engine::Application::Current()) return app->Loader();
  if (_ownLoader == nullptr) _ownLoader = std::make_unique<Engine::AssetLoader>();
  return *_ownLoader;
}

Engine::Scene& LevelAssetSpawner::TargetScene() {
  if (_place.Scene != nullptr) return *_place.Scene;
  Engine::Application* app = Engine::Application::Current();
  RM_ASSERT(app != nullptr, "LevelAssetSpawner has no scene to spawn levels in");
  return app->Scenes().GetScene();
}

void LevelAssetSpawner::Run() {
  PollLoads();
  if (!_signal->IsEmpty()) Request();
}

void LevelAssetSpawner::PollLoads() {
  for (int i : _currentAsset->Iterate()) {
    const LevelAssetLoad& load = _currentAsset->Get1(i);
    const float elapsed = _time->Time - load.StartTime;
    if (load.Handle.Status() == Engine::AssetLoadStatus::Failed) {
      // Logged every frame on purpose: the game waits here and the log says why.
      Engine::Log::Error(
          "<color=darkblue>LevelSpawner:</color> Fetchbox load operation failed <color=red>FailedAdress: " +
          load.TargetAddres + "</color>\nLOOK AT: docs/levels.md#loading");
      // A failed load gets no AssetSpawnedTag, so it stays in `_currentAsset` and comes through
      // here until the next request releases it.
      Engine::Ecs::Entity entity = _currentAsset->GetEntity(i);
      if (!entity.Has<LevelLoadFailedTag>()) {
        // Once per load: the loading view makes way for the game's message.
        entity.Get<LevelLoadFailedTag>();
        if (LevelLoadingView* view = _loadingViewPresents ? _loadingView.Get() : nullptr) view->Hide();
      }
    } else if (load.Handle.IsDone() && elapsed > MinLoadSeconds) {
      Spawn(_currentAsset->GetEntity(i), load);
    } else if (LevelLoadingView* view = _loadingViewPresents ? _loadingView.Get() : nullptr) {
      // The view gets the smaller of real progress and elapsed time over the minimum, so a quick
      // load still fills gradually. At 0.15 s the ramp is 0.5: progress 0.2 shows as 0.2, a
      // finished asset as 0.5.
      const float ramp = elapsed / MinLoadSeconds;
      const float progress = load.Handle.PercentComplete();
      view->RecordProgress(!load.Handle.IsDone() && progress < ramp ? progress : ramp);
    }
  }
}

void LevelAssetSpawner::Spawn(Engine::Ecs::Entity loadEntity, const LevelAssetLoad& load) {
  std::shared_ptr<const Engine::Prefab> asset = load.Handle.Result();
  RM_ASSERT(asset != nullptr, "a finished level load without its asset");
  Engine::Scene& scene = TargetScene();
  Engine::SceneObject& copy = asset->Instantiate(scene);
  Engine::NavWorld* navigation = _place.Navigation;
  if (navigation == nullptr) {
    if (Engine::Application* app = Engine::Application::Current()) navigation = &app->Navigation();
  }
  if (navigation != nullptr) Engine::UseLevelNavMesh(*navigation, *asset, copy);

  // Templates on inactive objects stay templates: only active ones are collected.
  const std::vector<ViewHub::ViewElement*> templates = copy.GetComponentsInChildren<ViewHub::ViewElement>();

  Engine::Ecs::World& world = *_world;
  // Stands for the level's whole object tree. LevelEntityTag on it, and on the entity of each
  // template below, is how the next request finds everything to remove.
  Engine::Ecs::Entity root = world.NewEntity();
  ViewHub::SceneView& view = root.Get<ViewHub::SceneView>();
  view.SceneObject = &copy;
  view.Transform = &copy.GetTransform();
  root.Get<LevelEntityTag>();

  for (ViewHub::ViewElement* element : templates) {
    Engine::Ecs::Entity entity = world.NewEntity();
    entity.Get<LevelEntityTag>();
    element->Spawn(entity, world);
  }

  loadEntity.Get<AssetSpawnedTag>();
  // The cleanup system reads this later in the same frame and destroys what `Request` tagged, so
  // the old level stays until its successor is in the scene.
  loadEntity.Get<LevelSpawnedSignal>();
  if (LevelLoadingView* loading = _loadingViewPresents ? _loadingView.Get() : nullptr) loading->Hide();
}

void LevelAssetSpawner::Request() {
  for (int i : _prevAsset->Iterate()) _prevAsset->GetEntity(i).Get<CleanEntityTag>();
  // A load still pending when the next request comes is superseded: it has put
  // nothing into the scene yet, so it goes at once and only the newest level spawns.
  for (int i : _currentAsset->Iterate()) {
    _currentAsset->Get1(i).Handle.Release();
    _currentAsset->GetEntity(i).Destroy();
  }

  const std::string address = _levelsCollection->Get(_sessionData->CurrentLevel);
  LevelAssetLoad& load = _world->NewEntity().Get<LevelAssetLoad>();
  load.Handle = Loader().Load(address);
  load.TargetAddres = address;
  load.StartTime = _time->Time;

  // The requested level has no entities yet, `Spawn` makes them later, so this tags only what
  // earlier loads left in the world.
  for (int i : _levelEntity->Iterate()) _levelEntity->GetEntity(i).Get<CleanEntityTag>();
  if (LevelLoadingView* loading = _loadingView.Get()) loading->Show();
}

}  // namespace Modules::LevelSpawner
