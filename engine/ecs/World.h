// World: owns the entities, one pool per component type and one live filter
// per filter type. Single-threaded: everything runs on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/ecs/AddressSpace.h"
#include "engine/ecs/Component.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntityTable.h"
#include "engine/ecs/Filter.h"
#include "engine/ecs/Pool.h"
#include "engine/ecs/TypeName.h"

namespace Engine::Ecs {

// Capacities reserved up front; everything but MaxEntities grows past them on demand.
struct WorldConfig {
  int Entities = 512;
  // The most entities alive at once (freed ids are reused). Each pool reserves
  // address space for this many values when it is made; memory comes only as
  // ids are used. Going past it is a programmer error.
  int MaxEntities = Detail::DefaultMaxEntities;
  int ComponentTypes = 128;
  // Unused: a pool's storage is sized by MaxEntities. Kept so that existing configurations compile.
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
  bool IsAlive(const Entity& entity) const { return entity.Owner == this && _entities.IsAlive(entity.Id, entity.Gen); }
  int EntityCount() const { return _entities.AliveCount(); }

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
  // Expires when the world is destroyed: what outlives a world (scene objects
  // across a restart of the game) keeps a WorldRef built on it.
  std::weak_ptr<const void> LifeToken() const { return _life; }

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
  // Out of line: get-or-add of an existing value is the path to keep small.
  template <ComponentType T>
  [[gnu::noinline]] T& Add(int id, Pool<T>& pool);
  // Out of line so that PoolOf stays small enough to inline everywhere.
  template <ComponentType T>
  [[gnu::noinline]] Pool<T>& CreatePool();
  template <class... Is, class... Es>
  std::unique_ptr<FilterBase> MakeFilter(Inc<Is...>, Exc<Es...>);

  // Filter bookkeeping around a change of one type on one entity: leaving is
  // asked before the change, joining after it. Out of line and only called
  // when some filter cares, so that the plain add and remove stay short.
  static void LeaveMatching(const std::vector<FilterBase*>& filters, int id);
  static void LeaveFiltersFirstIncluding(const PoolBase& pool, int id);
  void JoinMatching(const std::vector<FilterBase*>& filters, int id) const;

  void InstallPool(std::unique_ptr<PoolBase> pool);
  FilterBase& InstallFilter(std::type_index key, std::unique_ptr<FilterBase> filter);

  WorldConfig _config;
  EntityTable _entities;
  bool _destroyed = false;
  std::shared_ptr<const void> _life = std::make_shared<int>(0);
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
  auto pool = std::make_unique<Pool<T>>(ComponentTypeId<T>(), TypeName<T>(), _entities.MaxEntities());
  Pool<T>& result = *pool;
  InstallPool(std::move(pool));
  return result;
}

template <ComponentType T>
T& World::GetOrAdd(int id) {
  Pool<T>& pool = PoolOf<T>();
  if (pool.Holds(id)) [[likely]]
    return pool.ValueAt(id);
  return Add(id, pool);
}

template <ComponentType T>
T& World::Add(int id, Pool<T>& pool) {
  if (!pool.Excluding().empty()) LeaveMatching(pool.Excluding(), id);
  T& value = pool.Emplace(id);
  _entities.AddType(id, static_cast<uint16_t>(pool.TypeId()));
  if (!pool.Including().empty()) JoinMatching(pool.Including(), id);
  return value;
}

template <ComponentType T>
bool World::Has(int id) const {
  const Pool<T>* pool = FindPool<T>();
  return pool != nullptr && pool->Holds(id);
}

template <ComponentType T>
void World::Del(int id) {
  Pool<T>* pool = FindPool<T>();
  if (pool == nullptr || !pool->Holds(id)) return;
  if (_entities.TypeCount(id) == 1) {
    DestroyEntity(id);
    return;
  }
  if (!pool->Including().empty()) LeaveMatching(pool->Including(), id);
  pool->Remove(id);
  _entities.RemoveType(id, static_cast<uint16_t>(pool->TypeId()));
  if (!pool->Excluding().empty()) JoinMatching(pool->Excluding(), id);
}

template <ComponentType T>
void World::RemoveAll() {
  Pool<T>* pool = FindPool<T>();
  if (pool == nullptr || pool->Count() == 0) return;
  // Removal never moves other values, so the holders can be visited as they are.
  pool->ForEachHolder([this](int holder) { Del<T>(holder); });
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
// Built only when an assert trips, out of line, so that the checked operations
// stay small enough to inline. The text lives until the next call.
[[gnu::cold]] std::string_view DeadHandleMessage(const char* operation, const std::type_info& type);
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
  return Entity{_ids[static_cast<size_t>(i)], _gens[static_cast<size_t>(i)], _world};
}

}  // namespace Engine::Ecs
