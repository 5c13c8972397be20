/*
 * Connects the ads queue to the frame: the provider takes the AdActionStorage bound in the
 * application container and builds a system around it, whose Run drains the queue that
 * BaseAdsService fills.
 */
#include "game/ads/AdActionsDispatcher.h"

#include "game/frame/AppContainer.h"

namespace Modules::BaseAds {

void AdActionsDispatcher::Run() {
  if (!_storage->Empty) _storage->DispatchActions(*_world);
}

std::unique_ptr<Engine::Ecs::SystemGroup> AdActionsDispatcherProvider::GetSystems(Engine::Ecs::World& world,
                                                                                  Engine::Ecs::SystemGroup&,
                                                                                  Engine::Ecs::SystemGroup&) {
  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, "AdActionsDispatcher");
  auto* app = Root::ContainerComponentModel::AppContainer::Instance();
  // With no application container there is no queue to drain, so the caller still gets a valid
  // group, only an empty one.
  if (app == nullptr) return group;
  group->Add<AdActionsDispatcher>(app->Component<AdActionStorage>());
  return group;
}

}  // namespace Modules::BaseAds
