#include "engine/ecs/World.h"

#include <algorithm>
#include <utility>

namespace Engine::Ecs {

World::World(const WorldConfig& config)
    : _config(config), _entities(config.Entities, std::max(config.Entities, config.MaxEntities)) {
  _pools.reserve(static_cast<size_t>(std::max(0, config.ComponentTypes)));
}

World::~World() { Destroy(); }

Entity World::NewEntity() {
  RM_ASSERT(!_destroyed, "NewEntity on a destroyed world");
  int32_t id = _entities.Create();
  return Entity{id, _entities.Gen(id), this};
}

void World::DestroyEntity(int id) {
  std::span<const uint16_t> types = _entities.Types(id);
  // Leave every filter first, while the entity still looks as it did: removing
  // components one by one would let it pass through exclusion filters.
  for (uint16_t type : types) {
    PoolBase& pool = *_pools[type];
    if (!pool.Including().empty()) LeaveFiltersFirstIncluding(pool, id);
  }
  // Values go last added first.
  for (auto type = types.rbegin(); type != types.rend(); ++type) {
    PoolBase& pool = *_pools[*type];
    if (pool.RecyclesTrivially()) {
      pool.Release(id);
    } else {
      pool.Recycle(id);
    }
  }
  _entities.Free(id);
}

void World::LeaveFiltersFirstIncluding(const PoolBase& pool, int id) {
  for (FilterBase* filter : pool.Including()) {
    // Each filter is visited once, from its first include.
    if (filter->FirstInclude() == &pool && filter->Matches(id)) filter->Leave(id);
  }
}

void World::LeaveMatching(const std::vector<FilterBase*>& filters, int id) {
  for (FilterBase* filter : filters) {
    if (filter->Matches(id)) filter->Leave(id);
  }
}

void World::JoinMatching(const std::vector<FilterBase*>& filters, int id) const {
  for (FilterBase* filter : filters) {
    if (filter->Matches(id)) filter->Join(id, _entities.Gen(id));
  }
}

std::vector<std::string> World::ComponentNames(const Entity& entity) const {
  std::vector<std::string> names;
  if (!IsAlive(entity)) return names;
  for (uint16_t type : _entities.Types(entity.Id)) names.push_back(_pools[type]->Name());
  return names;
}

void World::Destroy() {
  if (_destroyed) return;
  _destroyed = true;
  _life.reset();
  // Filters go first: pools hold pointers to them. Each pool then recycles its
  // live values, which runs the reset routines.
  _filterByType.clear();
  _filters.clear();
  _pools.clear();
  _entities.Clear();
}

std::string_view Detail::DeadHandleMessage(const char* operation, const std::type_info& type) {
  static std::string message;
  message = std::string(operation) + "<" + TypeName(type) + "> on a dead or null entity";
  return message;
}

void World::InstallPool(std::unique_ptr<PoolBase> pool) {
  auto index = static_cast<size_t>(pool->TypeId());
  if (index >= _pools.size()) _pools.resize(index + 1);
  _pools[index] = std::move(pool);
}

FilterBase& World::InstallFilter(std::type_index key, std::unique_ptr<FilterBase> filter) {
  FilterBase& result = *filter;
  for (PoolBase* pool : result.Includes()) pool->AddIncluding(&result);
  for (PoolBase* pool : result.Excludes()) pool->AddExcluding(&result);
  // Entities that already match join in id order, found through the smallest included pool.
  PoolBase* smallest = *std::min_element(result.Includes().begin(), result.Includes().end(),
                                         [](PoolBase* a, PoolBase* b) { return a->Count() < b->Count(); });
  smallest->ForEachHolder([&](int holder) {
    if (result.Matches(holder)) result.Join(holder, _entities.Gen(holder));
  });
  _filterByType.emplace(key, &result);
  _filters.push_back(std::move(filter));
  return result;
}

}  // namespace Engine::Ecs
