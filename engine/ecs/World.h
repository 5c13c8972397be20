// World: owns the entities, one pool per component type and one live filter
// per filter type. Single-threaded: everything runs on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/ecs/Component.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/Filter.h"
#include "engine/ecs/Pool.h"
#include "engine/ecs/TypeName.h"

namespace Engine::Ecs {

// Capacities reserved up front; everything grows past them on demand.
struct WorldConfig {
  int Entities = 512;
  int ComponentTypes = 128;
  int PoolSlots = 512;
  int FilterEntities = 512;
};

class World {
 public:
  explicit World(const WorldConfig& config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new entity without components. It lives until it is destroyed or loses
  // the last component it gained, so give it one right away.
  Entity NewEntity();
  bool IsAlive(const Entity& entity) const {
    auto id = static_cast<size_t>(entity.Id);
    return entity.Owner == this && id < _entities.size() && _entities[id].Alive && _entities[id].Gen == entity.Gen;
  }
  int EntityCount() const { return _alive; }

  // The one live filter of this exact type; the same object for every caller.
  template <class I, class E = Exc<>>
  Filter<I, E>& GetFilter();

  // Removes T from every entity holding it (how one-frame components go).
  template <ComponentType T>
  void RemoveAll();

  // Type names of the entity's components in the order they were added, for debugging.
  std::vector<std::string> ComponentNames(const Entity& entity) const;

  // Recycles every value (reset routines run) and frees everything. The world
  // cannot be used afterwards; a second call does nothing.
  void Destroy();
  bool IsDestroyed() const { return _destroyed; }

  // Operations by id behind Entity; the id must be alive.
  template <ComponentType T>
  T& GetOrAdd(int id);
  template <ComponentType T>
  bool Has(int id) const;
  template <ComponentType T>
  void Del(int id);
  void DestroyEntity(int id);

  template <ComponentType T>
  Pool<T>& PoolOf();
  template <ComponentType T>
  Pool<T>* FindPool() const;

 private:
  struct EntityData {
    std::vector<uint16_t> Components;  // type ids, kept when the id is recycled
    uint16_t Gen = 1;
    bool Alive = false;
  };

  // Out of line: get-or-add of an existing value is the path to keep small.
  template <ComponentType T>
  [[gnu::noinline]] T& Add(int id, Pool<T>& pool);
  // Out of line so that PoolOf stays small enough to inline everywhere.
  template <ComponentType T>
  [[gnu::noinline]] Pool<T>& CreatePool();
  template <class... Is, class... Es>
  std::unique_ptr<FilterBase> MakeFilter(Inc<Is...>, Exc<Es...>);

  void InstallPool(int typeId, std::unique_ptr<PoolBase> pool);
  FilterBase& InstallFilter(std::type_index key, std::unique_ptr<FilterBase> filter);
  void ForgetComponent(EntityData& data, int typeId) {
    // Most often the type removed is the one added last.
    if (data.Components.back() == typeId) {
      data.Components.pop_back();
    } else {
      ForgetEarlierComponent(data, typeId);
    }
  }
  void ForgetEarlierComponent(EntityData& data, int typeId);

  WorldConfig _config;
  std::vector<EntityData> _entities;
  std::vector<int32_t> _freeIds;  // last freed is reused first
  int _alive = 0;
  bool _destroyed = false;
  std::vector<std::unique_ptr<PoolBase>> _pools;  // indexed by ComponentTypeId
  std::vector<std::unique_ptr<FilterBase>> _filters;
  std::unordered_map<std::type_index, FilterBase*> _filterByType;
};

template <ComponentType T>
Pool<T>* World::FindPool() const {
  auto id = static_cast<size_t>(ComponentTypeId<T>());
  return id < _pools.size() ? static_cast<Pool<T>*>(_pools[id].get()) : nullptr;
}

template <ComponentType T>
Pool<T>& World::PoolOf() {
  auto id = static_cast<size_t>(ComponentTypeId<T>());
  if (id < _pools.size() && _pools[id]) [[likely]]
    return static_cast<Pool<T>&>(*_pools[id]);
  return CreatePool<T>();
}

template <ComponentType T>
Pool<T>& World::CreatePool() {
  RM_ASSERT(!_destroyed, "the world is destroyed");
  auto pool = std::make_unique<Pool<T>>(ComponentTypeId<T>(), TypeName<T>(), _config.Entities, _config.PoolSlots);
  Pool<T>& result = *pool;
  InstallPool(ComponentTypeId<T>(), std::move(pool));
  return result;
}

template <ComponentType T>
T& World::GetOrAdd(int id) {
  Pool<T>& pool = PoolOf<T>();
  int slot = pool.SlotOf(id);
  if (slot >= 0) return pool.At(slot);
  return Add(id, pool);
}

template <ComponentType T>
T& World::Add(int id, Pool<T>& pool) {
  EntityData& data = _entities[static_cast<size_t>(id)];
  for (FilterBase* filter : pool.Excluding()) {
    if (filter->Matches(id)) filter->Leave(id);
  }
  T& value = pool.Emplace(id);
  data.Components.push_back(static_cast<uint16_t>(pool.TypeId()));
  for (FilterBase* filter : pool.Including()) {
    if (filter->Matches(id)) filter->Join(id, data.Gen);
  }
  return value;
}

template <ComponentType T>
bool World::Has(int id) const {
  const Pool<T>* pool = FindPool<T>();
  return pool != nullptr && pool->Has(id);
}

template <ComponentType T>
void World::Del(int id) {
  Pool<T>* pool = FindPool<T>();
  if (pool == nullptr || !pool->Has(id)) return;
  EntityData& data = _entities[static_cast<size_t>(id)];
  if (data.Components.size() == 1) {
    DestroyEntity(id);
    return;
  }
  for (FilterBase* filter : pool->Including()) {
    if (filter->Matches(id)) filter->Leave(id);
  }
  pool->RemoveValue(id);
  ForgetComponent(data, pool->TypeId());
  for (FilterBase* filter : pool->Excluding()) {
    if (filter->Matches(id)) filter->Join(id, data.Gen);
  }
}

template <ComponentType T>
void World::RemoveAll() {
  Pool<T>* pool = FindPool<T>();
  if (pool == nullptr || pool->Count() == 0) return;
  // Removal frees slots without moving the others, so a plain scan is safe.
  for (int slot = 0; slot < pool->SlotEnd(); ++slot) {
    int owner = pool->OwnerOf(slot);
    if (owner >= 0) Del<T>(owner);
  }
}

template <class I, class E>
Filter<I, E>& World::GetFilter() {
  RM_ASSERT(!_destroyed, "the world is destroyed");
  using F = Filter<I, E>;
  const std::type_index key(typeid(F));
  if (auto found = _filterByType.find(key); found != _filterByType.end()) return static_cast<F&>(*found->second);
  return static_cast<F&>(InstallFilter(key, MakeFilter(I{}, E{})));
}

template <class... Is, class... Es>
std::unique_ptr<FilterBase> World::MakeFilter(Inc<Is...>, Exc<Es...>) {
  std::array<PoolBase*, sizeof...(Is)> includes{&PoolOf<Is>()...};
  std::array<PoolBase*, sizeof...(Es)> excludes{&PoolOf<Es>()...};
  return std::make_unique<Filter<Inc<Is...>, Exc<Es...>>>(*this, includes, excludes, _config.FilterEntities);
}

// Entity operations.

namespace Detail {
// Built only when an assert trips, out of the hot paths.
std::string DeadHandleMessage(const char* operation, const std::type_info& type);
}  // namespace Detail

template <class T>
T& Entity::Get() const {
  RM_ASSERT(IsAlive(), Detail::DeadHandleMessage("Get", typeid(T)));
  return Owner->GetOrAdd<T>(Id);
}

template <class T>
bool Entity::Has() const {
  return Owner != nullptr && Owner->IsAlive(*this) && Owner->Has<T>(Id);
}

template <class T>
void Entity::Del() const {
  RM_ASSERT(IsAlive(), Detail::DeadHandleMessage("Del", typeid(T)));
  Owner->Del<T>(Id);
}

inline void Entity::Destroy() const {
  RM_ASSERT(IsAlive(), "Destroy on a dead or null entity");
  Owner->DestroyEntity(Id);
}

inline bool Entity::IsAlive() const { return Owner != nullptr && Owner->IsAlive(*this); }

inline Entity FilterBase::GetEntity(int i) const {
#ifndef NDEBUG
  CheckIndex(i);
#endif
  const Member& member = _members[static_cast<size_t>(i)];
  return Entity{member.Id, member.Gen, _world};
}

}  // namespace Engine::Ecs
