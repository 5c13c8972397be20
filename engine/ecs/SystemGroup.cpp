/*
 * Builds a tree of members and walks it for injection, start-up, running and shutdown. Each member
 * is an owned system with its role pointers, an owned nested group, or a removal function, and the
 * walks choose what to do by testing which of these is set. Nested groups recurse in place, and
 * their parent links also carry service lookup outwards. Two flags per group mark the phase:
 * members go in before Init, and Run needs Init done and Destroy not yet called.
 */
#include "engine/ecs/SystemGroup.h"

#include "engine/ecs/Inject.h"

namespace Engine::Ecs {

SystemGroup::SystemGroup(World& world, std::string name) : _world(&world), _name(std::move(name)) {}

// The body runs before the fields are destroyed, so this group's services are still held while its
// members are freed.
SystemGroup::~SystemGroup() {
  // Later members may refer to earlier ones' services; free them in reverse.
  while (!_members.empty()) _members.pop_back();
}

void SystemGroup::CheckCanAdd() const {
  RM_ASSERT(!_initialised, "SystemGroup '" + _name + "': members are added before Init");
  RM_ASSERT(!_destroyed, "SystemGroup '" + _name + "' is destroyed");
}

ISystem& SystemGroup::Add(std::unique_ptr<ISystem> system) {
  CheckCanAdd();
  RM_ASSERT(system != nullptr, "SystemGroup '" + _name + "': Add with no system");
  Member member;
  // The roles are looked up once here, so the walks need no casts. A null pointer means the system
  // lacks that role. The pointers refer to the heap object, so they stay valid when _members
  // reallocates.
  member.InitRole = dynamic_cast<IInitSystem*>(system.get());
  member.RunRole = dynamic_cast<IRunSystem*>(system.get());
  member.DestroyRole = dynamic_cast<IDestroySystem*>(system.get());
  member.System = std::move(system);
  ISystem& result = *member.System;
  _members.push_back(std::move(member));
  return result;
}

SystemGroup& SystemGroup::Add(std::unique_ptr<SystemGroup> group) {
  CheckCanAdd();
  RM_ASSERT(group != nullptr, "SystemGroup '" + _name + "': Add with no group");
  RM_ASSERT(group->_world == _world, "SystemGroup '" + group->_name + "' is on another world");
  RM_ASSERT(group->_parent == nullptr && !group->_initialised,
            "SystemGroup '" + group->_name + "' already belongs to a group or is initialised");
  group->_parent = this;
  SystemGroup& result = *group;
  Member member;
  member.Group = std::move(group);
  _members.push_back(std::move(member));
  return result;
}

void SystemGroup::AddServiceOf(std::type_index type, std::shared_ptr<void> service, const std::string& typeName) {
  bool added = _services.emplace(type, std::move(service)).second;
  RM_ASSERT(added, "SystemGroup '" + _name + "' already has a service " + typeName);
}

// The search starts here and climbs through the parents, so the nearest registration wins.
void* SystemGroup::FindService(std::type_index type) const {
  for (const SystemGroup* group = this; group != nullptr; group = group->_parent) {
    if (auto found = group->_services.find(type); found != group->_services.end()) return found->second.get();
  }
  return nullptr;
}

void SystemGroup::Init() {
  RM_ASSERT(_parent == nullptr,
            "SystemGroup '" + _name + "': only the root group is initialised; nested groups follow it");
  RM_ASSERT(!_initialised, "SystemGroup '" + _name + "' is initialised twice");
  RM_ASSERT(!_destroyed, "SystemGroup '" + _name + "' is destroyed");
  // All fields are filled before any Init runs, so an Init may use any service.
  InjectTree();
  InitTree();
}

void SystemGroup::InjectTree() {
  for (Member& member : _members) {
    if (member.System) {
      InjectInto(*member.System);
    } else if (member.Group) {
      member.Group->InjectTree();
    }
  }
}

void SystemGroup::InitTree() {
  // Set before the loop, so an Init that adds to this group trips CheckCanAdd instead of growing
  // _members during the walk.
  _initialised = true;
  for (Member& member : _members) {
    if (member.InitRole != nullptr) {
      member.InitRole->Init();
    } else if (member.Group) {
      member.Group->InitTree();
    }
  }
}

void SystemGroup::InjectInto(Injectable& object) const {
  // The context names this group, not the root, so a nested system is filled from its own group's
  // position in the tree.
  const InjectionContext context{_world, this};
  for (InjectField* field : object.InjectFields()) field->Fill(context);
}

void SystemGroup::Run() {
  RM_ASSERT(_initialised && !_destroyed, "SystemGroup '" + _name + "' runs only between Init and Destroy");
  for (Member& member : _members) {
    if (member.RunRole != nullptr) {
      member.RunRole->Run();
    } else if (member.Group) {
      member.Group->Run();
    } else if (member.RemoveAll != nullptr) {
      member.RemoveAll(*_world);
    }
  }
}

void SystemGroup::Destroy() {
  if (_destroyed) return;
  // Set before the hooks run, so a hook that calls Destroy again returns at once.
  _destroyed = true;
  for (auto member = _members.rbegin(); member != _members.rend(); ++member) {
    if (member->DestroyRole != nullptr) {
      member->DestroyRole->Destroy();
    } else if (member->Group) {
      member->Group->Destroy();
    }
  }
}

}  // namespace Engine::Ecs

namespace Engine::Ecs {

std::vector<std::string> SystemGroup::Describe() const {
  std::vector<std::string> lines;
  for (const Member& m : _members) {
    if (m.Group) {
      lines.push_back("group " + m.Group->Name());
      // Each level adds its own two spaces, so a system two groups deep ends up indented by four.
      for (const std::string& line : m.Group->Describe()) lines.push_back("  " + line);
    } else if (m.RemoveAll != nullptr) {
      lines.push_back("one-frame " + TypeName(*m.RemovedType));
    } else {
      lines.push_back(TypeName(typeid(*m.System)));
    }
  }
  return lines;
}

}  // namespace Engine::Ecs
