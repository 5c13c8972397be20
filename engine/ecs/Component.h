// What the world needs to know about a component type: its process-wide id,
// whether it is a data-less tag and whether it has a reset routine.
#pragma once

#include <atomic>
#include <concepts>
#include <type_traits>

namespace Engine::Ecs {

// Any default-constructible value record can be a component; a fresh one is `T{}`.
template <class T>
concept ComponentType = std::is_class_v<T> && std::is_default_constructible_v<T> && !std::is_const_v<T>;

// Tags carry no data, so filters keep no per-entry slot for them and give no
// reference to them. Empty structs are tags; a type with fields can opt in with
// `static constexpr bool IgnoreInFilter = true;`.
template <class T>
inline constexpr bool IsTag = std::is_empty_v<T> || requires {
  requires T::IgnoreInFilter;
};

// A reset routine, `static void Reset(T&)`, runs whenever a value is recycled:
// removed from its entity, its entity destroyed, or its world destroyed.
template <class T>
concept HasResetRoutine = requires(T& value) {
  T::Reset(value);
};

namespace Detail {
// Holds id + 1 once T has an id; constant-initialised to 0, so it is safe to
// read at any time, even during static initialisation.
template <class T>
inline std::atomic<int> TypeIdSlot{0};
int AssignComponentTypeId(std::atomic<int>& slot);
}  // namespace Detail

// Dense ids for component types, so a world finds a pool by indexing a vector
// instead of hashing a type on every access. Ids are shared by all worlds.
template <class T>
inline int ComponentTypeId() {
  int slot = Detail::TypeIdSlot<T>.load(std::memory_order_acquire);
  if (slot == 0) [[unlikely]]
    slot = Detail::AssignComponentTypeId(Detail::TypeIdSlot<T>);
  return slot - 1;
}

}  // namespace Engine::Ecs
