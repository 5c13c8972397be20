// Deferred reactions to ads and their small queue: an ad's completion is not
// run inside the SDK's callback but queued, and AdActionsDispatcher runs the
// queue inside the frame, where the World may be touched.
#pragma once

#include <memory>
#include <vector>

#include "engine/ecs/World.h"

namespace Modules::BaseAds {

class IAdAction {
 public:
  virtual ~IAdAction() = default;
  virtual void Dispatch(Engine::Ecs::World& world) = 0;
};

class EmptyAdAction final : public IAdAction {
 public:
  void Dispatch(Engine::Ecs::World&) override {}
};

class AdActionStorage {
 public:
  static constexpr int DefaultCapacity = 4;

  AdActionStorage() : AdActionStorage(DefaultCapacity) {}
  // `maxActions` below 1 is taken as 1.
  explicit AdActionStorage(int maxActions);

  // Appends; a full queue replaces its newest pending action with this one.
  void RegisterAction(std::shared_ptr<IAdAction> action);
  // Runs every pending action once, newest first, and empties the queue.
  void DispatchActions(Engine::Ecs::World& world);

  int Capacity() const { return static_cast<int>(_actions.size()); }
  int Pending() const { return _currPoint + 1; }

  bool Empty = true;

 private:
  std::vector<std::shared_ptr<IAdAction>> _actions;
  int _currPoint = -1;
};

}  // namespace Modules::BaseAds
