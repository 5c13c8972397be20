// Entity: a small value handle (id, 16-bit generation, owning world). An entity
// lives while it holds a component; once destroyed its id is reused (last freed
// first) with a new generation, so old handles stop matching.
#pragma once

#include <cstdint>

namespace Engine::Ecs {

class World;

struct Entity {
  int32_t Id = -1;
  uint16_t Gen = 0;
  World* Owner = nullptr;

  // Get-or-add: the entity's T, adding a fresh `T{}` when it has none. The
  // reference stays valid until this component is removed.
  template <class T>
  T& Get() const;
  // False for a stale or null handle.
  template <class T>
  bool Has() const;
  // Removes T (nothing when absent); removing the last component destroys the entity.
  template <class T>
  void Del() const;
  // Removes every component at once.
  void Destroy() const;
  bool IsAlive() const;
  bool IsNull() const { return Owner == nullptr; }

  friend bool operator==(const Entity&, const Entity&) = default;
};

inline constexpr Entity NullEntity{};

}  // namespace Engine::Ecs

// The operations above are defined with the world.
#include "engine/ecs/World.h"
