// The scene's lists of components by type, so that per-frame walks (animators,
// particle effects, canvases, renderers, lights ...) touch only the components
// they want instead of casting every component of the scene.
//
// A list is made the first time a type is asked for. Whether a component
// belongs to a list is settled once per concrete type (the type id of the
// component, not its name), so a new component joins its lists without a cast.
// Each list keeps two views, both in creation order: every attached component
// that is not yet freed, and the live ones (enabled on an active object, not
// destroyed). They follow attach, enable, disable, activation and destruction
// as they happen.
#pragma once

#include <type_traits>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class SceneComponent;

namespace Detail {

// A process-wide number for every component type that is asked about.
uint32_t NewComponentListId();
template <class T>
uint32_t ComponentListId() {
  static const uint32_t id = NewComponentListId();
  return id;
}

// Whether a component is a T (or derives from it).
template <class T>
bool IsA(const SceneComponent& c) {
  if constexpr (std::is_base_of_v<T, SceneComponent>) {
    return true;  // every component is one: no cast to ask
  } else {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
}

// What the scene knows about one concrete component type: the lists its
// components belong to, what it is as far as anyone asked, and whether it has
// per-frame or fixed-step work.
struct ComponentTypeEntry {
  std::vector<uint32_t> Lists;  // ids of the lists that take this type
  size_t Known = 0;             // how many of the scene's lists have been checked
  bool NoUpdate = false;        // its Update is the base one, which does nothing
  bool NoFixedUpdate = false;
  std::vector<std::pair<uint32_t, bool>> Kinds;  // type id -> is one, for the types asked about

  // Whether this type is the type `id`; `matches` (tried on `c`, one of this
  // type) answers the first time only.
  bool Is(uint32_t id, bool (*matches)(const SceneComponent&), const SceneComponent& c) {
    for (const auto& [kind, is] : Kinds) {
      if (kind == id) return is;
    }
    const bool is = matches(c);
    Kinds.emplace_back(id, is);
    return is;
  }
};

// Components with one kind of callback, in creation order, with holes where one
// left (a loop going by index is never disturbed); compacted between loops.
class CallbackList {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  explicit CallbackList(size_t SceneComponent::*slot) : _slot(slot) {}
  size_t Size() const { return _items.size(); }
  SceneComponent* At(size_t i) const { return _items[i]; }
  void Add(SceneComponent& component);
  void Remove(SceneComponent& component);
  void Compact();

 private:
  size_t SceneComponent::*_slot;
  std::vector<SceneComponent*> _items;
  size_t _holes = 0;
};

class ComponentLists {
 public:
  using Matcher = bool (*)(const SceneComponent&);

  // Every attached component of list `id` (creation order), the list made on
  // first use from `ordered`, the scene's creation-order list.
  const std::vector<SceneComponent*>& All(uint32_t id, Matcher matches, const std::vector<SceneComponent*>& ordered);
  // The live ones of the same list.
  const std::vector<SceneComponent*>& Live(uint32_t id, Matcher matches, const std::vector<SceneComponent*>& ordered);

  // The entry of `component`'s concrete type, with every list checked.
  ComponentTypeEntry& EntryFor(const SceneComponent& component);

  void Attached(SceneComponent& component);
  void LiveChanged(SceneComponent& component, bool live);
  void Freed(SceneComponent& component);

 private:
  struct List {
    Matcher Matches = nullptr;
    std::vector<SceneComponent*> All;
    std::vector<SceneComponent*> Live;
  };
  List& Ensure(uint32_t id, Matcher matches, const std::vector<SceneComponent*>& ordered);
  void CheckLists(const SceneComponent& component, ComponentTypeEntry& entry);

  std::vector<std::unique_ptr<List>> _lists;  // by id; null until asked for
  std::vector<uint32_t> _made;                // ids in the order the lists were made
  std::unordered_map<const std::type_info*, std::unique_ptr<ComponentTypeEntry>> _types;
};

}  // namespace Detail
}  // namespace Engine
