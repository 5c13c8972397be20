/*
 * Sorts scene components into per-type lists and keeps slot-indexed callback lists. Attached looks
 * up the entry of the component's concrete type and joins the lists named there; LiveChanged and
 * Freed later go by that same entry. Ensure builds a list on first request by walking the scene's
 * ordered components. The lists hold plain pointers and own no component, so Freed has to run
 * before a component's memory goes away.
 */
#include "engine/scene/ComponentLists.h"

#include <algorithm>

#include "engine/scene/SceneComponent.h"

namespace Engine::Detail {
namespace {

bool Earlier(const SceneComponent* a, const SceneComponent* b) { return a->CreationIndex() < b->CreationIndex(); }

void InsertInOrder(std::vector<SceneComponent*>& list, SceneComponent& c) {
  // Most joins are the newest component: the end is the usual place.
  if (list.empty() || Earlier(list.back(), &c)) {
    list.push_back(&c);
    return;
  }
  // A re-enabled component can be older than the last entry: index 3 joining [1, 5] goes before 5.
  // One already present is not added twice.
  auto it = std::lower_bound(list.begin(), list.end(), &c, Earlier);
  if (it == list.end() || *it != &c) list.insert(it, &c);
}

void EraseInOrder(std::vector<SceneComponent*>& list, SceneComponent& c) {
  auto it = std::lower_bound(list.begin(), list.end(), &c, Earlier);
  if (it != list.end() && *it == &c) list.erase(it);
}

}  // namespace

void CallbackList::Add(SceneComponent& component) {
  component.*_slot = _items.size();
  _items.push_back(&component);
}

// The stored slot finds the entry without a search, and a second Remove does nothing because the
// slot is then kNone.
void CallbackList::Remove(SceneComponent& component) {
  size_t& slot = component.*_slot;
  if (slot == kNone) return;
  _items[slot] = nullptr;
  slot = kNone;
  ++_holes;
}

// Closes the holes in place: [A, null, C] becomes [A, C] and C's slot goes from 2 to 1. Indices
// shift, so no loop by index may be under way.
void CallbackList::Compact() {
  if (_holes == 0) return;
  size_t out = 0;
  for (SceneComponent* c : _items) {
    if (c == nullptr) continue;
    c->*_slot = out;
    _items[out++] = c;
  }
  _items.resize(out);
  _holes = 0;
}

uint32_t NewComponentListId() {
  static uint32_t next = 0;
  return next++;
}

ComponentLists::List& ComponentLists::Ensure(uint32_t id, Matcher matches,
                                             const std::vector<SceneComponent*>& ordered) {
  if (id < _lists.size() && _lists[id]) return *_lists[id];
  if (id >= _lists.size()) _lists.resize(id + 1);
  _lists[id] = std::make_unique<List>();
  List& list = *_lists[id];
  list.Matches = matches;
  // CheckLists walks _made and calls Matches, so both must be set before the loop below.
  _made.push_back(id);
  // Every type seen so far is checked against the new list once, through the
  // first of its components met here.
  for (SceneComponent* c : ordered) {
    if (c == nullptr || c->_typeEntry == nullptr) continue;
    ComponentTypeEntry& entry = *c->_typeEntry;
    CheckLists(*c, entry);
    if (std::find(entry.Lists.begin(), entry.Lists.end(), id) == entry.Lists.end()) continue;
    list.All.push_back(c);
    if (c->IsActiveAndEnabled()) list.Live.push_back(c);
  }
  return list;
}

const std::vector<SceneComponent*>& ComponentLists::All(uint32_t id, Matcher matches,
                                                        const std::vector<SceneComponent*>& ordered) {
  return Ensure(id, matches, ordered).All;
}

const std::vector<SceneComponent*>& ComponentLists::Live(uint32_t id, Matcher matches,
                                                         const std::vector<SceneComponent*>& ordered) {
  return Ensure(id, matches, ordered).Live;
}

void ComponentLists::CheckLists(const SceneComponent& component, ComponentTypeEntry& entry) {
  // Known is a cursor into _made: at 2 with three lists made, just _made[2] is tried.
  for (; entry.Known < _made.size(); ++entry.Known) {
    const uint32_t id = _made[entry.Known];
    if (_lists[id]->Matches(component)) entry.Lists.push_back(id);
  }
}

ComponentTypeEntry& ComponentLists::EntryFor(const SceneComponent& component) {
  std::unique_ptr<ComponentTypeEntry>& slot = _types[&typeid(component)];
  if (!slot) slot = std::make_unique<ComponentTypeEntry>();
  CheckLists(component, *slot);
  return *slot;
}

void ComponentLists::Attached(SceneComponent& component) {
  ComponentTypeEntry& entry = EntryFor(component);
  component._typeEntry = &entry;
  // Appending keeps All sorted only while components attach in creation order, which the binary
  // search in EraseInOrder relies on.
  for (uint32_t id : entry.Lists) _lists[id]->All.push_back(&component);
}

void ComponentLists::LiveChanged(SceneComponent& component, bool live) {
  if (component._typeEntry == nullptr) return;
  ComponentTypeEntry& entry = *component._typeEntry;
  // Lists made since this component attached learn about it when they are made.
  for (uint32_t id : entry.Lists) {
    if (live) {
      InsertInOrder(_lists[id]->Live, component);
    } else {
      EraseInOrder(_lists[id]->Live, component);
    }
  }
}

void ComponentLists::Freed(SceneComponent& component) {
  if (component._typeEntry == nullptr) return;
  for (uint32_t id : component._typeEntry->Lists) {
    EraseInOrder(_lists[id]->Live, component);
    EraseInOrder(_lists[id]->All, component);
  }
  // With the entry cleared, a later LiveChanged or Freed for this component returns at once.
  component._typeEntry = nullptr;
}

}  // namespace Engine::Detail
