// The container that owns every scene object and drives the components'
// callbacks through the frame phases the main loop calls, in this order:
//   RunFixedUpdate()        once per fixed step (the physics step follows each)
//   RunUpdate()             Start for new components, then Update, in creation order
//   RunRoutinesAndTweens()  due routines, delayed calls and tweens
//   EndOfFrame()            requested destructions
// Destruction is deferred to the end of the frame; children go with their parent.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/ComponentLists.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class RoutineScheduler;
class TweenRunner;
class SceneManager;

class Scene {
 public:
  explicit Scene(GameClock& clock = Clock());
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new object at the end of `parent`'s children (or of the roots), with identity
  // local values. With `active` false its components wait for the first activation,
  // which is how content fills fields before Awake.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr, bool active = true);

  // Copies `original` and everything below it under `parent` (local values kept).
  // Components are copied through their registered fields; object and component
  // references that point inside the copied tree are pointed at the copies, others
  // stay. The copy's root is active as the original is, or as `active` says.
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  SceneObject& Instantiate(const SceneObject& original, SceneObject* parent, bool active);

  // Deferred to the end of the frame. Asking twice is harmless.
  void Destroy(SceneObject& object);
  void Destroy(SceneComponent& component);
  // At once, for tools and tests; never from inside the object's own callbacks.
  void DestroyImmediate(SceneObject& object);
  void DestroyImmediate(SceneComponent& component);

  const std::vector<SceneObject*>& Roots() const { return _roots; }
  // By path from the roots: "Canvas/Hud/Bar". Null when missing.
  SceneObject* FindObject(std::string_view path) const;
  size_t ObjectCount() const { return _objects.size(); }
  // Every component of type T (or derived from it), in creation order; those of
  // inactive objects only on request. Disabled components of active objects count.
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    const auto& all = _lists.All(Detail::ComponentListId<T>(), &IsA<T>, _ordered);
    out.reserve(all.size());
    for (SceneComponent* c : all) {
      if (c->_finalized) continue;
      if (!includeInactive && !c->_object->ActiveInHierarchy()) continue;
      out.push_back(static_cast<T*>(c));
    }
    return out;
  }
  // The live components of type T (enabled, on an active object, not destroyed),
  // in creation order: what per-frame walks go over. A copy, so the walk may
  // enable, disable or destroy components as it goes.
  template <class T>
  std::vector<T*> LiveComponents() const {
    const auto& live = _lists.Live(Detail::ComponentListId<T>(), &IsA<T>, _ordered);
    std::vector<T*> out;
    out.reserve(live.size());
    for (SceneComponent* c : live) out.push_back(static_cast<T*>(c));
    return out;
  }
  // The first live component of type T in creation order, or null.
  template <class T>
  T* FirstLive() const {
    const auto& live = _lists.Live(Detail::ComponentListId<T>(), &IsA<T>, _ordered);
    return live.empty() ? nullptr : static_cast<T*>(live.front());
  }

  void RunFixedUpdate();
  void RunUpdate();
  void RunRoutinesAndTweens();
  void EndOfFrame();

  GameClock& GetClock() const { return _clock; }
  RoutineScheduler& Routines() { return *_routines; }
  TweenRunner& Tweens() { return *_tweens; }
  // The manager that loads scenes into this one; null for a bare scene.
  SceneManager* Manager() const { return _manager; }

 private:
  friend class SceneObject;
  friend class SceneComponent;
  friend class Transform;
  friend class SceneManager;

  struct IterationGuard;
  template <class T>
  static bool IsA(const SceneComponent& c) {
    static_assert(std::is_base_of_v<SceneComponent, T>, "scene lists hold components");
    return Detail::IsA<T>(c);
  }
  struct PendingDestroy {
    ObjectHandle Object;
    AnyComponentHandle Component;
  };

  SceneObject& NewObject(std::string name, SceneObject* parent, bool activeSelf);
  SceneComponent& Attach(SceneObject& object, std::unique_ptr<SceneComponent> component);
  void SetObjectActive(SceneObject& object, bool active);
  void SetComponentEnabled(SceneComponent& component, bool enabled);
  // Recomputes ActiveInHierarchy below `object` and runs the callbacks that follow.
  void UpdateHierarchy(SceneObject& object);
  void Recompute(SceneObject& object, bool parentActive, std::vector<ObjectHandle>& changed);
  void RefreshComponents(SceneObject& object);
  void RefreshComponent(SceneComponent& component);
  void Finalize(SceneComponent& component);
  void DestroyObjectNow(SceneObject& object);
  void DestroyComponentNow(SceneComponent& component);
  void FreeTree(SceneObject& object);
  void FreeComponent(SceneComponent& component);
  void CompactOrder();
  void SetLive(SceneComponent& component, bool live);
  // Something about `object`'s place, activation or components changed: it and
  // its ancestors get a new structure version (see SceneObject::SubtreeVersion).
  void TouchStructure(SceneObject* object);

  void AddRoot(SceneObject& object);
  void RemoveRoot(SceneObject& object);
  int RootIndex(const SceneObject& object) const;
  void SetRootIndex(SceneObject& object, int index);

  // Scene loads build the new content held inactive, so that the old objects'
  // destruction callbacks come before the new ones' Awake.
  void BeginHolding() { _holdNewRoots = true; }
  std::vector<ObjectHandle> EndHolding();
  void Release(const std::vector<ObjectHandle>& held);

  GameClock& _clock;
  SceneManager* _manager = nullptr;
  std::unique_ptr<RoutineScheduler> _routines;
  std::unique_ptr<TweenRunner> _tweens;
  std::vector<std::unique_ptr<SceneObject>> _objects;
  std::vector<SceneObject*> _roots;
  std::vector<SceneComponent*> _ordered;  // creation order; null where one was freed
  size_t _orderedHoles = 0;
  uint64_t _structureVersion = 0;
  mutable Detail::ComponentLists _lists;
  // Components not started yet, and those whose type has per-frame or
  // fixed-step work (as far as is known), each in creation order.
  Detail::CallbackList _toStart{&SceneComponent::_startSlot};
  Detail::CallbackList _perFrame{&SceneComponent::_updateSlot};
  Detail::CallbackList _fixedStep{&SceneComponent::_fixedSlot};
  int _iterating = 0;
  std::vector<PendingDestroy> _pendingDestroy;
  bool _holdNewRoots = false;
  std::vector<ObjectHandle> _heldRoots;
};

// Shorthands on the object's own scene, for game code.
inline void Destroy(SceneObject& object) { object.GetScene().Destroy(object); }
inline void Destroy(SceneComponent& component) { component.GetScene().Destroy(component); }
inline SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr) {
  return original.GetScene().Instantiate(original, parent);
}
inline void DontDestroyOnLoad(SceneObject& object) { object.SetDontDestroyOnLoad(true); }

}  // namespace Engine
