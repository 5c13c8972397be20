// A reference to a world for holders that may outlive it (scene components on
// objects that survive a restart of the game's world): null once it is gone.
#pragma once

#include <memory>

#include "engine/ecs/World.h"

namespace Engine::Ecs {

class WorldRef {
 public:
  WorldRef() = default;
  WorldRef(World& world) : _world(&world), _life(world.LifeToken()) {}  // NOLINT: a reference is a ref

  // The world while it lives, else null.
  World* Get() const { return _life.expired() ? nullptr : _world; }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  World* _world = nullptr;
  std::weak_ptr<const void> _life;
};

}  // namespace Engine::Ecs
