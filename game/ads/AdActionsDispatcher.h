// Runs the ads service's queued completion actions inside the frame, and the
// settings asset that puts that system into the root group.
#pragma once

#include <memory>

#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/ads/AdActions.h"
#include "game/frame/ISystemsProvider.h"

namespace Modules::BaseAds {

class AdActionsDispatcher final : public Engine::Ecs::IRunSystem {
 public:
  explicit AdActionsDispatcher(std::shared_ptr<AdActionStorage> storage) : _storage(std::move(storage)) {}
  void Run() override;

 private:
  std::shared_ptr<AdActionStorage> _storage;
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
};

class AdActionsDispatcherProvider : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  static void Describe(Engine::FieldList<AdActionsDispatcherProvider>&) {}
  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules::BaseAds
