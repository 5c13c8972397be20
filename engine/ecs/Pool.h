// Storage of one component type in a world. Values sit in fixed-size pages and
// never move, so a reference stays valid until that very value is removed,
// however many others are added meanwhile. Freed slots are reused first.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/ecs/Component.h"

namespace Engine::Ecs {

class FilterBase;

// The type-independent half of a pool: which entity holds which slot, where
// each slot lives, and the filters to tell when an entity gains or loses this type.
class PoolBase {
 public:
  // `elementSize` 0 means a type without data: no pages at all.
  PoolBase(int typeId, std::string name, size_t elementSize, size_t alignment, int pageShift, int entityCapacity,
           int slotCapacity);
  virtual ~PoolBase();
  PoolBase(const PoolBase&) = delete;
  PoolBase& operator=(const PoolBase&) = delete;

  int TypeId() const { return _typeId; }
  const std::string& Name() const { return _name; }
  // Number of entities holding a value.
  int Count() const { return _count; }

  bool Has(int entity) const {
    return static_cast<size_t>(entity) < _sparse.size() && _sparse[static_cast<size_t>(entity)] >= 0;
  }
  // The slot of the entity's value, or -1 when it holds none.
  int SlotOf(int entity) const {
    return static_cast<size_t>(entity) < _sparse.size() ? _sparse[static_cast<size_t>(entity)] : -1;
  }
  // Slots below this bound may be in use; OwnerOf tells which (-1 for a free slot).
  int SlotEnd() const { return static_cast<int>(_owners.size()); }
  int OwnerOf(int slot) const {
    int owner = _owners[static_cast<size_t>(slot)];
    return owner >= 0 ? owner : -1;
  }
  // Where the value of a slot lives; stable until that value is removed.
  void* Address(int slot) const {
    return _pages[static_cast<size_t>(slot >> _pageShift)] + static_cast<size_t>(slot & _pageMask) * _elementSize;
  }

  const std::vector<FilterBase*>& Including() const { return _including; }
  const std::vector<FilterBase*>& Excluding() const { return _excluding; }
  void AddIncluding(FilterBase* filter) { _including.push_back(filter); }
  void AddExcluding(FilterBase* filter) { _excluding.push_back(filter); }

  // Runs the reset routine and destroys the entity's value; the entity must hold one.
  // Filters are not told: that is the world's job.
  virtual void Remove(int entity) = 0;

 protected:
  void* PageData(int page) const { return _pages[static_cast<size_t>(page)]; }

  // Records that the entity holds a slot (the last freed one, else a new one) and returns it.
  int TakeSlot(int entity) {
    auto index = static_cast<size_t>(entity);
    if (index >= _sparse.size()) GrowSparse(index);
    int slot = _freeHead;
    if (slot >= 0) {
      _freeHead = FreeLink(_owners[static_cast<size_t>(slot)]);
      _owners[static_cast<size_t>(slot)] = entity;
    } else {
      slot = static_cast<int>(_owners.size());
      if ((slot & _pageMask) == 0 && _elementSize != 0) AddPage();
      _owners.push_back(entity);
    }
    _sparse[index] = slot;
    ++_count;
    return slot;
  }
  void ReleaseSlot(int entity, int slot) {
    _sparse[static_cast<size_t>(entity)] = -1;
    _owners[static_cast<size_t>(slot)] = FreeLink(_freeHead);
    _freeHead = slot;
    --_count;
  }

 private:
  // Maps a free-list link (-1 for the end) to a negative number and back.
  static int FreeLink(int value) { return -2 - value; }

  void GrowSparse(size_t index);
  void AddPage();

  std::vector<std::byte*> _pages;  // fixed-size pages, never moved
  size_t _elementSize;
  size_t _alignment;
  int _pageShift;
  int _pageMask;
  int _typeId;
  int _count = 0;
  std::string _name;
  std::vector<int32_t> _sparse;  // entity id -> slot, -1 when absent
  // slot -> entity id; a free slot holds FreeLink(next free slot) instead.
  std::vector<int32_t> _owners;
  int _freeHead = -1;
  std::vector<FilterBase*> _including;
  std::vector<FilterBase*> _excluding;
};

template <ComponentType T>
class Pool final : public PoolBase {
  // An empty type needs no storage: every holder shares one value.
  static constexpr bool Stored = !std::is_empty_v<T>;
  static constexpr size_t PageBytes = 16384;
  static constexpr int PageShift =
      std::max(6, static_cast<int>(std::bit_width(std::max<size_t>(1, PageBytes / sizeof(T)))) - 1);

 public:
  Pool(int typeId, std::string name, int entityCapacity, int slotCapacity)
      : PoolBase(typeId, std::move(name), Stored ? sizeof(T) : 0, alignof(T), PageShift, entityCapacity, slotCapacity) {
  }

  ~Pool() override {
    for (int slot = 0; slot < SlotEnd(); ++slot) {
      if (OwnerOf(slot) >= 0) Recycle(At(slot));
    }
  }

  T& At(int slot) {
    if constexpr (Stored) {
      // Address() with the page geometry known at compile time.
      T* page = static_cast<T*>(PageData(slot >> PageShift));
      return *std::launder(page + (slot & ((1 << PageShift) - 1)));
    } else {
      return _shared;
    }
  }

  // Adds a fresh, value-initialised value for an entity that holds none.
  T& Emplace(int entity) {
    int slot = TakeSlot(entity);
    if constexpr (Stored) {
      T* page = static_cast<T*>(PageData(slot >> PageShift));
      return *::new (static_cast<void*>(page + (slot & ((1 << PageShift) - 1)))) T{};
    } else {
      return _shared;
    }
  }

  void Remove(int entity) override { RemoveValue(entity); }

  // The non-virtual path for callers that know the type.
  void RemoveValue(int entity) {
    int slot = SlotOf(entity);
    Recycle(At(slot));
    ReleaseSlot(entity, slot);
  }

 private:
  static void Recycle(T& value) {
    if constexpr (HasResetRoutine<T>) T::Reset(value);
    if constexpr (Stored) std::destroy_at(&value);
  }

  [[no_unique_address]] T _shared{};
};

}  // namespace Engine::Ecs
