/*
 * Owns a scene's objects and runs the lifecycle callbacks of their components. Creating,
 * activating and releasing objects lead to UpdateHierarchy, which recomputes the active flags of a
 * subtree and then lets RefreshComponent compare each component's flags with its state and call
 * Awake, OnEnable or OnDisable. Removal goes through Finalize for the last callbacks, then
 * FreeTree or FreeComponent for memory and bookkeeping. Callbacks may create or destroy objects,
 * so the code holds handles across them and looks them up again afterwards.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Tweens.h"

namespace Engine {

namespace {
void CollectTree(SceneObject& object, std::vector<ObjectHandle>& out) {
  out.push_back(object.Handle());
  for (Transform* child : object.GetTransform().Children()) CollectTree(child->Object(), out);
}

std::vector<AnyComponentHandle> ComponentHandles(const SceneObject& object) {
  std::vector<AnyComponentHandle> out;
  out.reserve(object.Components().size());
  for (const auto& c : object.Components()) out.push_back(c->BaseHandle());
  return out;
}
}  // namespace

Scene::Scene(GameClock& clock)
    : _clock(clock),
      _routines(std::make_unique<RoutineScheduler>(clock)),
      _tweens(std::make_unique<TweenRunner>(clock)) {}

Scene::~Scene() {
  _holdNewRoots = false;
  // Torn down with callbacks, as at the end of the program, so engine parts release
  // what they hold. Callbacks that keep making objects would never let this end.
  for (int pass = 0; !_roots.empty(); ++pass) {
    RM_ASSERT(pass < 64, "objects keep being created while the scene is torn down");
    std::vector<ObjectHandle> roots;
    for (SceneObject* root : _roots) roots.push_back(root->Handle());
    for (const ObjectHandle& h : roots) {
      if (SceneObject* o = h.Get()) DestroyObjectNow(*o);
    }
  }
  // Only after the objects are gone, since Finalize still calls StopAll on the scheduler.
  _routines.reset();
  _tweens.reset();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent, bool active) {
  SceneObject& object = NewObject(std::move(name), parent, active);
  UpdateHierarchy(object);
  return object;
}

// Leaves _activeInHierarchy uncomputed until UpdateHierarchy runs, as in CreateObject or Release.
// A held root counts as inactive whatever `activeSelf` says.
SceneObject& Scene::NewObject(std::string name, SceneObject* parent, bool activeSelf) {
  RM_ASSERT(parent == nullptr || &parent->GetScene() == this, "a parent must belong to the same scene");
  auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
  SceneObject& object = *owned;
  object._key = Detail::ObjectSlots().Add(&object);
  object._storeIndex = _objects.size();
  object._activeSelf = activeSelf;
  _objects.push_back(std::move(owned));
  if (parent != nullptr) {
    object._transform.AttachTo(&parent->_transform);
  } else {
    AddRoot(object);
    if (_holdNewRoots) {
      object._held = true;
      _heldRoots.push_back(object.Handle());
    }
  }
  object._transform.MarkDirty();
  return object;
}

SceneComponent& Scene::Attach(SceneObject& object, std::unique_ptr<SceneComponent> component) {
  RM_ASSERT(component != nullptr, "adding a null component");
  RM_ASSERT(component->_object == nullptr, "a component belongs to one object only");
  SceneComponent& c = *component;
  c._object = &object;
  c._key = Detail::ComponentSlots().Add(&c);
  c._orderIndex = _ordered.size();
  _ordered.push_back(&c);
  TouchStructure(&object);
  _lists.Attached(c);
  _toStart.Add(c);
  if (!c._typeEntry->NoUpdate) _perFrame.Add(c);
  if (!c._typeEntry->NoFixedUpdate) _fixedStep.Add(c);
  object._components.push_back(std::move(component));
  // The component is registered and owned before this call, because Awake and OnEnable can run
  // inside it and may look it up or destroy it.
  RefreshComponent(c);
  return c;
}

void Scene::SetObjectActive(SceneObject& object, bool active) {
  if (object._activeSelf == active) return;
  object._activeSelf = active;
  UpdateHierarchy(object);
}

// The new value is not passed on: RefreshComponent reads c._enabled, which has to be set before
// this call.
void Scene::SetComponentEnabled(SceneComponent& component, bool) { RefreshComponent(component); }

void Scene::UpdateHierarchy(SceneObject& object) {
  const SceneObject* parent = object.Parent();
  std::vector<ObjectHandle> changed;
  // All flags in the subtree are settled before the first callback runs, so no callback sees a
  // half-updated tree. A root counts as having an active parent.
  Recompute(object, parent == nullptr || parent->_activeInHierarchy, changed);
  // Whatever changed is `object` or below it.
  if (!changed.empty()) TouchStructure(&object);
  // Callbacks may change the hierarchy again; each refresh looks at the state as it
  // is then, so nested changes neither repeat nor lose a callback.
  for (const ObjectHandle& h : changed) {
    if (SceneObject* o = h.Get()) RefreshComponents(*o);
  }
}

void Scene::Recompute(SceneObject& object, bool parentActive, std::vector<ObjectHandle>& changed) {
  const bool active = parentActive && object._activeSelf && !object._held;
  // Flags below an unchanged object are already right.
  if (active == object._activeInHierarchy) return;
  object._activeInHierarchy = active;
  changed.push_back(object.Handle());
  for (Transform* child : object._transform.Children()) Recompute(child->Object(), active, changed);
}

void Scene::RefreshComponents(SceneObject& object) {
  for (const AnyComponentHandle& h : ComponentHandles(object)) {
    if (SceneComponent* c = h.Get()) RefreshComponent(*c);
  }
}

// Brings one component in line with its flags; with nothing changed it runs no callback. On an
// active object a disabled component still gets Awake, once, but no OnEnable until it is enabled.
void Scene::RefreshComponent(SceneComponent& c) {
  if (c._finalized) return;
  const AnyComponentHandle h = c.BaseHandle();
  const SceneObject& object = *c._object;
  if (!object._activeInHierarchy && c._routineCount > 0) _routines->StopAll(c);
  if (object._activeInHierarchy && !c._awoken) {
    c._awoken = true;
    c.Awake();
    if (h.Get() == nullptr || c._finalized) return;
  }
  // Computed after Awake, which may itself have disabled the component or deactivated the object.
  // _live changes before the callback, so a refresh nested in OnEnable or OnDisable does not
  // repeat it.
  const bool shouldLive = object._activeInHierarchy && c._enabled;
  if (shouldLive && !c._live) {
    SetLive(c, true);
    c.OnEnable();
  } else if (!shouldLive && c._live) {
    SetLive(c, false);
    c.OnDisable();
  }
}

void Scene::SetLive(SceneComponent& c, bool live) {
  c._live = live;
  TouchStructure(c._object);
  _lists.LiveChanged(c, live);
}

void Scene::Finalize(SceneComponent& c) {
  if (c._finalized) return;
  // Set before any callback: nested Finalize and RefreshComponent calls then return at once, so
  // OnDisable cannot bring the component back to life.
  c._finalized = true;
  const AnyComponentHandle h = c.BaseHandle();
  if (c._routineCount > 0) _routines->StopAll(c);
  if (c._live) {
    SetLive(c, false);
    c.OnDisable();
    if (h.Get() == nullptr) return;
  }
  if (c._awoken) c.OnDestroy();
}

void Scene::Destroy(SceneObject& object) {
  if (object._destroyRequested || object._destroying) return;
  object._destroyRequested = true;
  _pendingDestroy.push_back({object.Handle(), {}});
}

void Scene::Destroy(SceneComponent& component) {
  if (component._destroyRequested || component._finalized) return;
  component._destroyRequested = true;
  _pendingDestroy.push_back({{}, component.BaseHandle()});
}

void Scene::DestroyImmediate(SceneObject& object) { DestroyObjectNow(object); }

void Scene::DestroyImmediate(SceneComponent& component) { DestroyComponentNow(component); }

void Scene::DestroyObjectNow(SceneObject& object) {
  if (object._destroying) return;
  const ObjectHandle handle = object.Handle();
  // Callbacks may add components or children to the dying tree; walk it again until
  // every component has had its callbacks.
  for (bool again = true; again;) {
    again = false;
    std::vector<ObjectHandle> tree;
    CollectTree(object, tree);
    // The whole tree is marked before the first callback, so a callback that destroys a child of
    // this tree returns at the check at the top.
    for (const ObjectHandle& oh : tree) {
      if (SceneObject* o = oh.Get()) o->_destroying = true;
    }
    for (const ObjectHandle& oh : tree) {
      SceneObject* o = oh.Get();
      if (o == nullptr) continue;
      for (const AnyComponentHandle& ch : ComponentHandles(*o)) {
        SceneComponent* c = ch.Get();
        if (c == nullptr || c->_finalized) continue;
        again = true;
        Finalize(*c);
      }
    }
    if (handle.Get() == nullptr) return;
  }
  if (object._transform.Parent() != nullptr) {
    object._transform.DetachFromParent();
  } else {
    RemoveRoot(object);
  }
  FreeTree(object);
}

void Scene::DestroyComponentNow(SceneComponent& component) {
  if (component._finalized) return;
  const AnyComponentHandle handle = component.BaseHandle();
  Finalize(component);
  if (handle.Get() == nullptr) return;
  auto& list = component._object->_components;
  // Searched only now, since the callbacks in Finalize may have changed the list. `owned` then
  // keeps the component in memory until FreeComponent has taken it out of the other lists.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
  std::unique_ptr<SceneComponent> owned = std::move(*it);
  list.erase(it);
  FreeComponent(*owned);
}

void Scene::FreeTree(SceneObject& object) {
  // Children are freed before their parent because FreeComponent walks up the parent chain to
  // stamp versions, and those objects must still exist.
  const std::vector<Transform*> children = object._transform.Children();
  for (Transform* child : children) FreeTree(child->Object());
  for (auto& c : object._components) FreeComponent(*c);
  object._components.clear();
  Detail::ObjectSlots().Remove(object._key.Id);
  const size_t index = object._storeIndex;
  // Fills the gap with the last object instead of shifting: with 5 objects and index 1, the one at
  // 4 moves to 1 and has its index corrected. pop_back then destroys `object`.
  if (index + 1 != _objects.size()) {
    std::swap(_objects[index], _objects.back());
    _objects[index]->_storeIndex = index;
  }
  _objects.pop_back();
}

void Scene::FreeComponent(SceneComponent& component) {
  Detail::ComponentSlots().Remove(component._key.Id);
  component._key = {};
  TouchStructure(component._object);
  _lists.Freed(component);
  _toStart.Remove(component);
  _perFrame.Remove(component);
  _fixedStep.Remove(component);
  // Leaves a hole rather than erasing, so the other components' _orderIndex stays right;
  // CompactOrder closes the holes later.
  _ordered[component._orderIndex] = nullptr;
  ++_orderedHoles;
}

void Scene::CompactOrder() {
  if (_iterating > 0) return;
  _toStart.Compact();
  _perFrame.Compact();
  _fixedStep.Compact();
  // Compacts only with at least 64 holes that make up half the list or more: 64 holes in 120
  // entries qualify, 70 in 200 do not.
  if (_orderedHoles < 64 || _orderedHoles * 2 < _ordered.size()) return;
  size_t out = 0;
  for (SceneComponent* c : _ordered) {
    if (c == nullptr) continue;
    c->_orderIndex = out;
    _ordered[out++] = c;
  }
  _ordered.resize(out);
  _orderedHoles = 0;
}

// The object and its ancestors get the same new number, so comparing one object's version tells
// whether a change was recorded at or below it. Null raises only the scene's own version.
void Scene::TouchStructure(SceneObject* object) {
  ++_structureVersion;
  for (SceneObject* o = object; o != nullptr; o = o->Parent()) o->_subtreeVersion = _structureVersion;
}

void Scene::AddRoot(SceneObject& object) {
  TouchStructure(&object);
  _roots.push_back(&object);
}

void Scene::RemoveRoot(SceneObject& object) {
  TouchStructure(&object);
  auto it = std::find(_roots.begin(), _roots.end(), &object);
  if (it != _roots.end()) _roots.erase(it);
}

int Scene::RootIndex(const SceneObject& object) const {
  auto it = std::find(_roots.begin(), _roots.end(), &object);
  return static_cast<int>(it - _roots.begin());
}

// `index` counts positions after the object is taken out: with 3 roots, index 5 is clamped to 2,
// the last place. The object must already be a root, since it is inserted either way.
void Scene::SetRootIndex(SceneObject& object, int index) {
  RemoveRoot(object);
  const int clamped = std::clamp(index, 0, static_cast<int>(_roots.size()));
  _roots.insert(_roots.begin() + clamped, &object);
}

// For "A/B/C" the root name is A, and B/C is looked up below it. When roots share a name, the
// search goes on to the next one if the rest is not found.
SceneObject* Scene::FindObject(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (SceneObject* root : _roots) {
    if (root->Name() != rootName) continue;
    if (slash == std::string_view::npos) return root;
    if (Transform* found = root->GetTransform().Find(path.substr(slash + 1))) return &found->Object();
  }
  return nullptr;
}

std::vector<ObjectHandle> Scene::EndHolding() {
  _holdNewRoots = false;
  return std::exchange(_heldRoots, {});
}

void Scene::Release(const std::vector<ObjectHandle>& held) {
  for (const ObjectHandle& h : held) {
    if (SceneObject* o = h.Get()) {
      // Cleared first, so that UpdateHierarchy can compute the root as active, if _activeSelf is
      // set, and run the callbacks that were put off.
      o->_held = false;
      UpdateHierarchy(*o);
    }
  }
}

}  // namespace Engine
