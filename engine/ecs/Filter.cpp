/*
 * Sets up a filter's view of its pools, makes room for members and applies the changes held back
 * while it was locked. Join and Leave queue under a lock and otherwise act at once. The last
 * Unlock replays the queue through the same Insert and Erase.
 */
#include "engine/ecs/FilterBase.h"

#include <algorithm>
#include <string>

#include "engine/core/Assert.h"

namespace Engine::Ecs {

FilterBase::FilterBase(World& world, std::span<PoolBase* const> includes, std::span<PoolBase* const> excludes,
                       int capacity)
    : _world(&world), _incCount(static_cast<int>(includes.size())), _excCount(static_cast<int>(excludes.size())) {
  RM_ASSERT(!includes.empty() && includes.size() <= MaxIncludes, "a filter includes 1 to 6 types");
  RM_ASSERT(excludes.size() <= MaxExcludes, "a filter excludes at most 2 types");
  for (int k = 0; k < _incCount; ++k) {
    _inc[k] = includes[static_cast<size_t>(k)];
    // These pointers are read once and kept, so a pool must not move its values or holder bits
    // while the filter lives.
    _values[k] = _inc[k]->Values();
    _bits[k] = _inc[k]->HolderBits();
  }
  for (int k = 0; k < _excCount; ++k) {
    _exc[k] = excludes[static_cast<size_t>(k)];
    _bits[_incCount + k] = _exc[k]->HolderBits();
  }
  auto reserve = static_cast<size_t>(capacity > 0 ? capacity : 0);
  _ids.resize(reserve);
  _gens.resize(reserve);
}

void FilterBase::Queue(int entity, uint16_t gen, bool join) { _queue.push_back({entity, gen, join}); }

void FilterBase::Grow(int entity) {
  auto id = static_cast<size_t>(entity);
  // New slots hold -1, meaning not a member. Starting empty, id 100 gives 101 slots, and id 150
  // then doubles them to 202.
  if (id >= _index.size()) _index.resize(std::max({id + 1, _index.size() * 2, size_t{64}}), -1);
  if (static_cast<size_t>(_count) == _ids.size()) {
    size_t size = std::max<size_t>(64, _ids.size() * 2);
    _ids.resize(size);
    _gens.resize(size);
  }
}

void FilterBase::Unlock() {
  RM_ASSERT(_lock > 0, "Unlock without Lock");
  // Inner unlocks leave the queue alone, since an outer pass still relies on its indices.
  if (--_lock > 0 || _queue.empty()) return;
  // Apply in the order the changes happened: a join then a leave ends out, a
  // leave then a join ends in, at the end.
  for (const Pending& change : _queue) {
    if (change.Join) {
      Insert(change.Id, change.Gen);
    } else {
      // Harmless for an entity that is not a member, as Erase then returns early.
      Erase(change.Id);
    }
  }
  _queue.clear();
}

void FilterBase::CheckIndex(int i) const {
  RM_ASSERT(i >= 0 && i < Count(), "filter index " + std::to_string(i) + " out of 0.." + std::to_string(Count()));
}

}  // namespace Engine::Ecs
