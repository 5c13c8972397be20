// The type-independent half of a filter: the dense list of member entities and,
// for each included type that has data, the address of each member's value
// (values never move, and an address beats a slot lookup in tight loops). Entries join
// at the end; a leaving entry is replaced by the last one ("filter order").
// While any iteration is open, joins and leaves are queued and applied in
// order when the outermost one closes, so indices stay valid during a pass.
// An entry whose component was removed during the pass is still listed until
// the pass ends: check its handle before reading it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/ecs/Pool.h"

namespace Engine::Ecs {

class World;
struct Entity;

class FilterBase {
 public:
  static constexpr int MaxIncludes = 6;
  static constexpr int MaxExcludes = 2;

  virtual ~FilterBase() = default;
  FilterBase(const FilterBase&) = delete;
  FilterBase& operator=(const FilterBase&) = delete;

  int Count() const { return static_cast<int>(_members.size()); }
  bool IsEmpty() const { return _members.empty(); }
  // The entity at index i, as it was when it joined (a handle that goes stale if
  // the entity is destroyed during a pass).
  Entity GetEntity(int i) const;
  World& GetWorld() const { return *_world; }

  // Indices 0..count-1 with the count taken now; membership changes are held
  // back until the returned object goes away.
  //   for (int i : filter.Iterate()) { ... }
  class Iteration;
  Iteration Iterate();

  // For passes that are not a single loop. Lock and Unlock must pair.
  void Lock() { ++_lock; }
  void Unlock();
  bool IsLocked() const { return _lock > 0; }

  // Called by the world when one of the filter's types is added or removed.
  bool Matches(int entity) const {
    for (int k = 0; k < _incCount; ++k) {
      if (!_inc[k]->Has(entity)) return false;
    }
    for (int k = 0; k < _excCount; ++k) {
      if (_exc[k]->Has(entity)) return false;
    }
    return true;
  }
  void Join(int entity, uint16_t gen) {
    if (_lock > 0) {
      _queue.push_back({entity, gen, true});
    } else {
      Insert(entity, gen);
    }
  }
  void Leave(int entity) {
    if (_lock > 0) {
      _queue.push_back({entity, 0, false});
    } else {
      Erase(entity);
    }
  }
  PoolBase* FirstInclude() const { return _inc[0]; }
  std::span<PoolBase* const> Includes() const { return {_inc, static_cast<size_t>(_incCount)}; }
  std::span<PoolBase* const> Excludes() const { return {_exc, static_cast<size_t>(_excCount)}; }

 protected:
  // `tags[k]` tells that include k keeps no column.
  FilterBase(World& world, std::span<PoolBase* const> includes, std::span<const bool> tags,
             std::span<PoolBase* const> excludes, int capacity);

  PoolBase* IncludePool(int k) const { return _inc[k]; }
  void* const* Column(int column) const { return _columns[column].data(); }
  void CheckIndex(int i) const;

 private:
  struct Member {
    int32_t Id;
    uint16_t Gen;
  };
  struct Pending {
    int32_t Id;
    uint16_t Gen;
    bool Join;
  };

  void Insert(int entity, uint16_t gen);
  void Erase(int entity);

  World* _world;
  PoolBase* _inc[MaxIncludes] = {};
  PoolBase* _exc[MaxExcludes] = {};
  PoolBase* _columnPool[MaxIncludes] = {};
  int _incCount = 0;
  int _excCount = 0;
  int _columnCount = 0;
  int _lock = 0;
  std::vector<Member> _members;
  std::vector<void*> _columns[MaxIncludes];  // per data include, parallel to _members
  std::vector<int32_t> _index;               // entity id -> member index, -1 when out
  std::vector<Pending> _queue;
};

class FilterBase::Iteration {
 public:
  class Iterator {
   public:
    explicit Iterator(int i) : _i(i) {}
    int operator*() const { return _i; }
    Iterator& operator++() {
      ++_i;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return _i != other._i; }
    bool operator==(const Iterator& other) const { return _i == other._i; }

   private:
    int _i;
  };

  explicit Iteration(FilterBase& filter) : _filter(filter), _count(filter.Count()) { _filter.Lock(); }
  ~Iteration() { _filter.Unlock(); }
  Iteration(const Iteration&) = delete;
  Iteration& operator=(const Iteration&) = delete;

  Iterator begin() const { return Iterator(0); }
  Iterator end() const { return Iterator(_count); }
  int Count() const { return _count; }

 private:
  FilterBase& _filter;
  int _count;
};

inline FilterBase::Iteration FilterBase::Iterate() { return Iteration(*this); }

inline void FilterBase::Insert(int entity, uint16_t gen) {
  auto id = static_cast<size_t>(entity);
  if (id >= _index.size()) _index.resize(std::max(id + 1, _index.size() * 2), -1);
  RM_ASSERT(_index[id] < 0, "entity joined a filter it is already in");
  _index[id] = static_cast<int32_t>(_members.size());
  _members.push_back({entity, gen});
  for (int c = 0; c < _columnCount; ++c) {
    // A queued join may be applied after the value went again (its leave follows).
    int slot = _columnPool[c]->SlotOf(entity);
    _columns[c].push_back(slot >= 0 ? _columnPool[c]->Address(slot) : nullptr);
  }
}

inline void FilterBase::Erase(int entity) {
  auto id = static_cast<size_t>(entity);
  if (id >= _index.size() || _index[id] < 0) return;
  auto hole = static_cast<size_t>(_index[id]);
  size_t last = _members.size() - 1;
  if (hole != last) {
    _members[hole] = _members[last];
    _index[static_cast<size_t>(_members[hole].Id)] = static_cast<int32_t>(hole);
    for (int c = 0; c < _columnCount; ++c) _columns[c][hole] = _columns[c][last];
  }
  _members.pop_back();
  for (int c = 0; c < _columnCount; ++c) _columns[c].pop_back();
  _index[id] = -1;
}

}  // namespace Engine::Ecs
