// The level loader's systems provider (a scene component of the game scene): the
// "LevelSpawner" group, and the level counter as a service for every system.
#pragma once

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "game/frame/ISystemsProvider.h"
#include "game/levels/LevelAssetSpawner.h"
#include "game/levels/LevelLoadingView.h"
#include "game/levels/LevelsCollection.h"

namespace Modules::LevelSpawner {

class LevelSpawnerProvider final : public Engine::SceneComponent, public Root::ECS::ISystemsProvider {
 public:
  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
  static void Describe(Engine::FieldList<LevelSpawnerProvider>& f);

  // Set in the editor; the loading view may be left empty.
  Engine::AssetRef<LevelsCollection> _levels;
  Engine::ComponentHandle<LevelLoadingView> _levelLoadingView;
  // Where loaded levels go; the running application's when left empty (tests set it).
  LevelSpawnerPlace Place;
};

}  // namespace Modules::LevelSpawner
