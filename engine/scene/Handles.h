// Handles to scene objects and components: an id plus a generation, so a handle
// kept across frames reads as null once its target is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Engine {

class SceneObject;
class SceneComponent;

namespace Detail {
// The process-wide tables that handles resolve through. Id 0 is never used, so a
// default handle is null. A freed slot bumps its generation; old handles stop matching.
// Main thread only, like everything else in the scene.
class SlotTable {
 public:
  struct Key {
    uint32_t Id = 0;
    uint32_t Generation = 0;
  };
  Key Add(void* target);
  void Remove(uint32_t id);
  void* Get(uint32_t id, uint32_t generation) const {
    if (id == 0 || id >= _slots.size()) return nullptr;
    const Slot& slot = _slots[id];
    return slot.Generation == generation ? slot.Target : nullptr;
  }
  size_t LiveCount() const { return _live; }

 private:
  struct Slot {
    void* Target = nullptr;
    uint32_t Generation = 1;
  };
  std::vector<Slot> _slots{Slot{}};
  std::vector<uint32_t> _free;
  size_t _live = 0;
};

SlotTable& ObjectSlots();
SlotTable& ComponentSlots();
}  // namespace Detail

class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(const SceneObject* object);  // NOLINT: a pointer (or null) converts to its handle

  SceneObject* Get() const { return static_cast<SceneObject*>(Detail::ObjectSlots().Get(Id, Generation)); }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  SceneObject* operator->() const { return Get(); }
  bool IsNull() const { return Id == 0; }
  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;

  uint32_t Id = 0;
  uint32_t Generation = 0;
};

// A component handle without its type: what reference fields and remapping work on.
class AnyComponentHandle {
 public:
  AnyComponentHandle() = default;
  AnyComponentHandle(const SceneComponent* component);  // NOLINT

  SceneComponent* Get() const { return static_cast<SceneComponent*>(Detail::ComponentSlots().Get(Id, Generation)); }
  bool IsAlive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsAlive(); }
  bool IsNull() const { return Id == 0; }
  friend bool operator==(const AnyComponentHandle&, const AnyComponentHandle&) = default;

  uint32_t Id = 0;
  uint32_t Generation = 0;
};

// A typed component handle. It only ever names a T (or nothing): it is made from a
// T*, or checked with From() when it comes from an untyped handle.
template <class T>
class ComponentHandle : public AnyComponentHandle {
 public:
  ComponentHandle() = default;
  ComponentHandle(const T* component) : AnyComponentHandle(component) {}  // NOLINT
  template <class U>
  requires std::is_base_of_v<T, U> ComponentHandle(
      const ComponentHandle<U>& other) {  // NOLINT: a handle to a derived type widens
    Id = other.Id;
    Generation = other.Generation;
  }

  // Null when `handle` is dead or names a component that is not a T.
  static ComponentHandle From(const AnyComponentHandle& handle) {
    ComponentHandle out;
    if (SceneComponent* target = handle.Get(); target != nullptr && dynamic_cast<T*>(target) != nullptr) {
      out.Id = handle.Id;
      out.Generation = handle.Generation;
    }
    return out;
  }

  T* Get() const {
    void* target = Detail::ComponentSlots().Get(Id, Generation);
    return target == nullptr ? nullptr : static_cast<T*>(static_cast<SceneComponent*>(target));
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
};

}  // namespace Engine
