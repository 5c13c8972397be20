#include "game/ads/AdActions.h"

#include <algorithm>

namespace Modules::BaseAds {

AdActionStorage::AdActionStorage(int maxActions) : _actions(static_cast<size_t>(std::max(1, maxActions))) {}

void AdActionStorage::RegisterAction(std::shared_ptr<IAdAction> action) {
  if (_currPoint < Capacity() - 1) ++_currPoint;
  _actions[static_cast<size_t>(_currPoint)] = std::move(action);
  Empty = false;
}

void AdActionStorage::DispatchActions(Engine::Ecs::World& world) {
  // Taken out first: an action that registers another one queues it for the next dispatch.
  const int last = _currPoint;
  std::vector<std::shared_ptr<IAdAction>> due(_actions.begin(), _actions.begin() + (last + 1));
  for (int i = 0; i <= last; ++i) _actions[static_cast<size_t>(i)].reset();
  _currPoint = -1;
  Empty = true;
  for (int i = last; i >= 0; --i) {
    if (due[static_cast<size_t>(i)]) due[static_cast<size_t>(i)]->Dispatch(world);
  }
}

}  // namespace Modules::BaseAds
