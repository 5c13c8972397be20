// Storage of one component type in a world, indexed by entity id: the value of
// entity e is the e-th of one array that lives in address space reserved for
// the world's largest possible entity count and committed from the front as ids
// grow. A value never moves, so a reference to it stays valid until that very
// value is removed, and a pass over a filter reads values straight from
// base + id, which entities made in a row turn into a sequential sweep.
// Which entities hold a value is one bit per possible id, also reserved up
// front, so asking costs two loads and no bounds check.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ecs/Component.h"

namespace Engine::Ecs {

class FilterBase;

// The type-independent half: the storage range, which entities hold a value,
// and the filters to tell when an entity gains or loses this type.
class PoolBase {
 public:
  // `valueSize` 0 means a type without data: no storage, only holder bits.
  PoolBase(int typeId, std::string name, size_t valueSize, int maxEntities, bool recyclesTrivially);
  virtual ~PoolBase();
  PoolBase(const PoolBase&) = delete;
  PoolBase& operator=(const PoolBase&) = delete;

  int TypeId() const { return _typeId; }
  const std::string& Name() const { return _name; }
  // Number of entities holding a value.
  int Count() const { return _count; }
  // The value of entity e is at Values() + e * valueSize, for the pool's whole life.
  void* Values() const { return _values; }
  // Bit (e & 63) of word (e >> 6) is set while entity e holds a value; fixed for the pool's life.
  const uint64_t* HolderBits() const { return _holders; }
  // The id must be below the world's entity limit.
  bool Holds(int entity) const { return (_holders[static_cast<size_t>(entity) >> 6] >> (entity & 63)) & 1; }

  // True when recycling a value does nothing (no reset routine, nothing to
  // destroy): the world then skips the call when an entity goes.
  bool RecyclesTrivially() const { return _recyclesTrivially; }
  // Runs the reset routine, destroys the entity's value and forgets the holder.
  // Filters are not told: that is the world's job.
  virtual void Recycle(int entity) = 0;
  // Forgets the holder without touching the value (for trivial values).
  void Release(int entity) {
    _holders[static_cast<size_t>(entity) >> 6] &= ~(uint64_t{1} << (entity & 63));
    --_count;
  }

  // Calls f(id) for each holder in id order. f may remove the holder it is given.
  template <class F>
  void ForEachHolder(F&& f) const {
    int left = _count;
    size_t words = (static_cast<size_t>(_committed) + 63) / 64;
    for (size_t word = 0; word < words && left > 0; ++word) {
      for (uint64_t bits = _holders[word]; bits != 0; bits &= bits - 1) {
        --left;
        f(static_cast<int>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
      }
    }
  }

  const std::vector<FilterBase*>& Including() const { return _including; }
  const std::vector<FilterBase*>& Excluding() const { return _excluding; }
  void AddIncluding(FilterBase* filter) { _including.push_back(filter); }
  void AddExcluding(FilterBase* filter) { _excluding.push_back(filter); }

 protected:
  // Records the entity as a holder; its storage is usable afterwards.
  void Claim(int entity) {
    if (entity >= _committed) [[unlikely]]
      Commit(entity);
    _holders[static_cast<size_t>(entity) >> 6] |= uint64_t{1} << (entity & 63);
    ++_count;
  }

 private:
  void Commit(int entity);
  size_t HolderBytes() const;

  void* _values = nullptr;
  uint64_t* _holders;  // bit per possible id
  size_t _valueSize;
  int _committed = 0;  // ids below this have storage
  int _maxEntities;
  int _count = 0;
  int _typeId;
  bool _recyclesTrivially;
  std::string _name;
  std::vector<FilterBase*> _including;
  std::vector<FilterBase*> _excluding;
};

template <ComponentType T>
class Pool final : public PoolBase {
  // An empty type needs no storage: every holder shares one value.
  static constexpr bool Stored = !std::is_empty_v<T>;
  static constexpr bool Trivial = !HasResetRoutine<T> && std::is_trivially_destructible_v<T>;
  static_assert(alignof(T) <= 4096, "reserved storage is aligned to a page");
  struct NoValue {};

 public:
  Pool(int typeId, std::string name, int maxEntities)
      : PoolBase(typeId, std::move(name), Stored ? sizeof(T) : 0, maxEntities, Trivial) {}

  ~Pool() override {
    if constexpr (!Trivial) ForEachHolder([this](int entity) { RecycleValue(ValueAt(entity)); });
  }

  // The value of a holder.
  T& ValueAt(int entity) {
    if constexpr (Stored) {
      return *std::launder(static_cast<T*>(Values()) + entity);
    } else {
      return _shared;
    }
  }

  // Adds a fresh, value-initialised value for an entity that holds none.
  T& Emplace(int entity) {
    Claim(entity);
    if constexpr (Stored) {
      return *::new (static_cast<void*>(static_cast<T*>(Values()) + entity)) T{};
    } else {
      return _shared;
    }
  }

  void Recycle(int entity) override { Remove(entity); }

  // The non-virtual path for callers that know the type.
  void Remove(int entity) {
    if constexpr (!Trivial) RecycleValue(ValueAt(entity));
    Release(entity);
  }

 private:
  static void RecycleValue(T& value) {
    if constexpr (HasResetRoutine<T>) T::Reset(value);
    if constexpr (Stored) std::destroy_at(&value);
  }

  // Only tags keep a value here: a T inside the pool would let every store to
  // a T seem to alias the pool, and keep loops from holding its fields in registers.
  [[no_unique_address]] std::conditional_t<Stored, NoValue, T> _shared{};
};

}  // namespace Engine::Ecs
