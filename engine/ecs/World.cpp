#include "engine/ecs/World.h"

#include <algorithm>
#include <utility>

namespace Engine::Ecs {

World::World(const WorldConfig& config) : _config(config) {
  _entities.reserve(static_cast<size_t>(std::max(0, config.Entities)));
  _pools.reserve(static_cast<size_t>(std::max(0, config.ComponentTypes)));
}

World::~World() { Destroy(); }

Entity World::NewEntity() {
  RM_ASSERT(!_destroyed, "NewEntity on a destroyed world");
  int32_t id;
  if (!_freeIds.empty()) {
    id = _freeIds.back();
    _freeIds.pop_back();
  } else {
    id = static_cast<int32_t>(_entities.size());
    _entities.emplace_back();
  }
  EntityData& data = _entities[static_cast<size_t>(id)];
  data.Alive = true;
  ++_alive;
  return Entity{id, data.Gen, this};
}

void World::DestroyEntity(int id) {
  EntityData& data = _entities[static_cast<size_t>(id)];
  // Leave every filter first, while the entity still looks as it did: removing
  // components one by one would let it pass through exclusion filters.
  for (uint16_t type : data.Components) {
    PoolBase& pool = *_pools[type];
    for (FilterBase* filter : pool.Including()) {
      // Each filter is visited once, from its first include.
      if (filter->FirstInclude() == &pool && filter->Matches(id)) filter->Leave(id);
    }
  }
  for (auto type = data.Components.rbegin(); type != data.Components.rend(); ++type) _pools[*type]->Remove(id);
  data.Components.clear();
  data.Alive = false;
  ++data.Gen;  // wraps
  _freeIds.push_back(id);
  --_alive;
}

void World::ForgetEarlierComponent(EntityData& data, int typeId) {
  auto found = std::find(data.Components.begin(), data.Components.end(), static_cast<uint16_t>(typeId));
  data.Components.erase(found);
}

std::vector<std::string> World::ComponentNames(const Entity& entity) const {
  std::vector<std::string> names;
  if (!IsAlive(entity)) return names;
  for (uint16_t type : _entities[static_cast<size_t>(entity.Id)].Components) names.push_back(_pools[type]->Name());
  return names;
}

void World::Destroy() {
  if (_destroyed) return;
  _destroyed = true;
  // Filters go first: pools hold pointers to them. Each pool then recycles its
  // live values, which runs the reset routines.
  _filterByType.clear();
  _filters.clear();
  _pools.clear();
  _entities.clear();
  _freeIds.clear();
  _alive = 0;
}

std::string Detail::DeadHandleMessage(const char* operation, const std::type_info& type) {
  return std::string(operation) + "<" + TypeName(type) + "> on a dead or null entity";
}

void World::InstallPool(int typeId, std::unique_ptr<PoolBase> pool) {
  auto index = static_cast<size_t>(typeId);
  if (index >= _pools.size()) _pools.resize(index + 1);
  _pools[index] = std::move(pool);
}

FilterBase& World::InstallFilter(std::type_index key, std::unique_ptr<FilterBase> filter) {
  FilterBase& result = *filter;
  for (PoolBase* pool : result.Includes()) pool->AddIncluding(&result);
  for (PoolBase* pool : result.Excludes()) pool->AddExcluding(&result);
  // Entities that already match join in slot order of the smallest included pool.
  PoolBase* smallest = *std::min_element(result.Includes().begin(), result.Includes().end(),
                                         [](PoolBase* a, PoolBase* b) { return a->Count() < b->Count(); });
  for (int slot = 0; slot < smallest->SlotEnd(); ++slot) {
    int owner = smallest->OwnerOf(slot);
    if (owner >= 0 && result.Matches(owner)) result.Join(owner, _entities[static_cast<size_t>(owner)].Gen);
  }
  _filterByType.emplace(key, &result);
  _filters.push_back(std::move(filter));
  return result;
}

}  // namespace Engine::Ecs
