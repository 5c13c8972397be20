// SystemGroup: a named, ordered list of systems, nested groups and one-frame
// removal points on one world. The root group injects the whole tree and then
// initialises it depth-first in insertion order; Run visits members the same
// way; Destroy visits them in reverse.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/ecs/Component.h"
#include "engine/ecs/System.h"
#include "engine/ecs/TypeName.h"

namespace Engine::Ecs {

class World;

class SystemGroup {
 public:
  explicit SystemGroup(World& world, std::string name = {});
  ~SystemGroup();
  SystemGroup(const SystemGroup&) = delete;
  SystemGroup& operator=(const SystemGroup&) = delete;

  const std::string& Name() const { return _name; }
  World& GetWorld() const { return *_world; }
  // The group this one was added to; null for the root.
  SystemGroup* Parent() const { return _parent; }
  bool IsInitialised() const { return _initialised; }

  // Members are added before Init, in the order they will run.
  ISystem& Add(std::unique_ptr<ISystem> system);
  template <class T, class... A>
  requires std::derived_from<T, ISystem> T& Add(A&&... args) {
    auto system = std::make_unique<T>(std::forward<A>(args)...);
    T& result = *system;
    Add(std::unique_ptr<ISystem>(std::move(system)));
    return result;
  }
  // A nested group runs in place, like a system; it must be on the same world.
  SystemGroup& Add(std::unique_ptr<SystemGroup> group);

  // Each time Run reaches this position, every T is removed from every entity.
  template <ComponentType T>
  SystemGroup& OneFrame();

  // Registers a service under exactly T; nested groups see it unless a nearer
  // group registers its own T. Injection sees the services present at Init.
  template <class T>
  SystemGroup& AddService(std::shared_ptr<T> service) {
    RM_ASSERT(service != nullptr, "AddService<" + TypeName<T>() + "> with no service");
    AddServiceOf(typeid(T), std::move(service), TypeName<T>());
    return *this;
  }
  template <class T>
  T* GetService() const {
    return static_cast<T*>(FindService(typeid(T)));
  }
  // The nearest service registered under `type`, or null.
  void* FindService(std::type_index type) const;

  // Root only, once: injection over the whole tree, then Init of every member
  // in insertion order, nested groups in place. A second call is an error.
  void Init();
  void Run();
  // Members in reverse order, calling IDestroySystem::Destroy; the group does
  // not run afterwards. A second call does nothing. The destructor calls no hooks.
  void Destroy();

  // What runs, in order, one line per member: a system's type name, "group <name>"
  // for a nested group (its members follow, indented by two spaces), and
  // "one-frame <type>" for a removal point. For tests and debug dumps.
  std::vector<std::string> Describe() const;

  // Fills the Inject<...> fields of a plain object from this group's world and services.
  void InjectInto(Injectable& object) const;

 private:
  struct Member {
    std::unique_ptr<ISystem> System;
    IInitSystem* InitRole = nullptr;
    IRunSystem* RunRole = nullptr;
    IDestroySystem* DestroyRole = nullptr;
    std::unique_ptr<SystemGroup> Group;
    void (*RemoveAll)(World&) = nullptr;  // a one-frame removal point
    const std::type_info* RemovedType = nullptr;
  };

  template <class T>
  static void RemoveAllOf(World& world);

  void AddServiceOf(std::type_index type, std::shared_ptr<void> service, const std::string& typeName);
  void CheckCanAdd() const;
  void InjectTree();
  void InitTree();

  World* _world;
  std::string _name;
  SystemGroup* _parent = nullptr;
  bool _initialised = false;
  bool _destroyed = false;
  std::vector<Member> _members;
  std::unordered_map<std::type_index, std::shared_ptr<void>> _services;
};

}  // namespace Engine::Ecs

#include "engine/ecs/World.h"

namespace Engine::Ecs {

template <class T>
void SystemGroup::RemoveAllOf(World& world) {
  world.RemoveAll<T>();
}

template <ComponentType T>
SystemGroup& SystemGroup::OneFrame() {
  CheckCanAdd();
  Member member;
  member.RemoveAll = &RemoveAllOf<T>;
  member.RemovedType = &typeid(T);
  _members.push_back(std::move(member));
  return *this;
}

}  // namespace Engine::Ecs
