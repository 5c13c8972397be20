// The type-independent half of a filter: the dense list of member entity ids
// (all that a pass reads besides the values themselves, which pools keep at
// base + id) and each member's generation as it joined. Entries join at the
// end; a leaving entry is replaced by the last one ("filter order").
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

  int Count() const { return _count; }
  bool IsEmpty() const { return _count == 0; }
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

  // Whether the entity holds every included type and no excluded one. The
  // world asks when one of the filter's types is added or removed.
  bool Matches(int entity) const {
    size_t word = static_cast<size_t>(entity) >> 6;
    int bit = entity & 63;
    for (int k = 0; k < _incCount; ++k) {
      if (((_bits[k][word] >> bit) & 1) == 0) return false;
    }
    for (int k = _incCount; k < _incCount + _excCount; ++k) {
      if (((_bits[k][word] >> bit) & 1) != 0) return false;
    }
    return true;
  }
  void Join(int entity, uint16_t gen) {
    if (_lock > 0) [[unlikely]] {
      Queue(entity, gen, true);
    } else {
      Insert(entity, gen);
    }
  }
  void Leave(int entity) {
    if (_lock > 0) [[unlikely]] {
      Queue(entity, 0, false);
    } else {
      Erase(entity);
    }
  }
  PoolBase* FirstInclude() const { return _inc[0]; }
  std::span<PoolBase* const> Includes() const { return {_inc, static_cast<size_t>(_incCount)}; }
  std::span<PoolBase* const> Excludes() const { return {_exc, static_cast<size_t>(_excCount)}; }

 protected:
  FilterBase(World& world, std::span<PoolBase* const> includes, std::span<PoolBase* const> excludes, int capacity);

  // Include k's storage base, copied here so that a pass reads nothing but ids and values.
  void* IncludeValues(int k) const { return _values[k]; }
  int IdAt(int i) const { return _ids[static_cast<size_t>(i)]; }
  void CheckIndex(int i) const;

 private:
  struct Pending {
    int32_t Id;
    uint16_t Gen;
    bool Join;
  };

  void Queue(int entity, uint16_t gen, bool join);
  // Makes room for one more member and for the entity's id in the index.
  void Grow(int entity);
  void Insert(int entity, uint16_t gen);
  void Erase(int entity);

  // The member arrays are sized ahead by Grow; entries at and past _count are unused.
  std::vector<int32_t> _ids;
  int _count = 0;
  void* _values[MaxIncludes] = {};
  PoolBase* _inc[MaxIncludes] = {};
  World* _world;
  int _incCount = 0;
  int _excCount = 0;
  int _lock = 0;
  const uint64_t* _bits[MaxIncludes + MaxExcludes] = {};  // holder bits: includes, then excludes
  PoolBase* _exc[MaxExcludes] = {};
  std::vector<uint16_t> _gens;  // parallel to _ids
  std::vector<int32_t> _index;  // entity id -> member index, -1 when out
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
  if (static_cast<size_t>(_count) == _ids.size() || id >= _index.size()) [[unlikely]]
    Grow(entity);
  RM_ASSERT(_index[id] < 0, "entity joined a filter it is already in");
  auto at = static_cast<size_t>(_count++);
  _index[id] = static_cast<int32_t>(at);
  _ids[at] = entity;
  _gens[at] = gen;
}

inline void FilterBase::Erase(int entity) {
  auto id = static_cast<size_t>(entity);
  if (id >= _index.size() || _index[id] < 0) return;
  auto hole = static_cast<size_t>(_index[id]);
  auto last = static_cast<size_t>(--_count);
  // The last entry fills the hole; when the leaver is the last, this moves it onto itself.
  int32_t moved = _ids[last];
  _ids[hole] = moved;
  _gens[hole] = _gens[last];
  _index[static_cast<size_t>(moved)] = static_cast<int32_t>(hole);
  _index[id] = -1;
}

}  // namespace Engine::Ecs
