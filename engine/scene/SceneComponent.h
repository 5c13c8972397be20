// The base of every behaviour attached to a scene object, with the callbacks the
// engine makes: created, started, enabled, per frame, per fixed step, contacts,
// triggers, pointer down, disabled and destroyed.
//
// When they run:
// - Awake once, when the component first belongs to an object that is active in
//   the hierarchy (adding it to an inactive object waits for the first activation).
// - OnEnable right after Awake and each later time it becomes enabled and active;
//   OnDisable each time it stops being so (an ancestor's deactivation counts).
// - Start once, in the update phase of the next frame, before its first Update.
//   FixedUpdate and Update run only after Start, on enabled components of active
//   objects, in the order the components were created.
// - Destroying: OnDisable (if it was enabled and active), then OnDestroy (only if
//   Awake ran), at the end of the frame.
// Components are not copyable: copies go through the declared fields of the type
// registry, the way content is loaded.
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/ComponentLists.h"
#include "engine/scene/Handles.h"

namespace Engine {

// Defined by the physics layer.
struct Collision;
class Collider;

class Scene;
class Transform;

struct PointerEventData {
  Vec2 Position{0.0f};  // pixels, origin bottom-left
  int PointerId = 0;
};

class SceneComponent {
 public:
  SceneComponent() = default;
  virtual ~SceneComponent();
  SceneComponent(const SceneComponent&) = delete;
  SceneComponent& operator=(const SceneComponent&) = delete;

  // The owner; only valid once the component is attached (always, for game code).
  SceneObject& Object() const;
  Transform& GetTransform() const;
  Scene& GetScene() const;
  bool IsAttached() const { return _object != nullptr; }

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const { return _live; }
  bool HasAwoken() const { return _awoken; }
  bool HasStarted() const { return _started; }
  bool IsDestroyRequested() const { return _destroyRequested || _finalized; }

  // Where it stands in the scene's creation order: earlier components have smaller
  // numbers. The numbers themselves change when the scene tidies its lists.
  size_t CreationIndex() const { return _orderIndex; }

  AnyComponentHandle BaseHandle() const { return _key.Id == 0 ? AnyComponentHandle{} : MakeHandle(); }

  // This component as a T, or null: dynamic_cast, but answered once per
  // component type by the scene, with no cast after that.
  template <class T>
  T* As() {
    if constexpr (std::is_base_of_v<SceneComponent, T>) {
      if (_typeEntry != nullptr) {
        return _typeEntry->Is(Detail::ComponentListId<T>(), &Detail::IsA<T>, *this) ? static_cast<T*>(this) : nullptr;
      }
    }
    return dynamic_cast<T*>(this);
  }

  // Lookups on the owner (see SceneObject).
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Events, delivered by the input, UI and physics layers to enabled components of
  // active objects (SceneObject::SendToComponents).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnPointerDown(const PointerEventData&) {}

 protected:
  virtual void Awake() {}
  virtual void Start() {}
  virtual void OnEnable() {}
  // The base ones do nothing; the first call tells the scene that this type has
  // no such work, and it stops calling them for every component of the type.
  virtual void Update();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class Scene;
  friend class RoutineScheduler;
  friend class Detail::ComponentLists;
  AnyComponentHandle MakeHandle() const {
    AnyComponentHandle h;
    h.Id = _key.Id;
    h.Generation = _key.Generation;
    return h;
  }

  SceneObject* _object = nullptr;
  Detail::SlotTable::Key _key;
  size_t _orderIndex = 0;                            // place in the scene's creation-order list
  Detail::ComponentTypeEntry* _typeEntry = nullptr;  // the scene's lists for this type
  size_t _startSlot = static_cast<size_t>(-1);       // places in the scene's callback lists
  size_t _updateSlot = static_cast<size_t>(-1);
  size_t _fixedSlot = static_cast<size_t>(-1);
  int _routineCount = 0;  // routines and delayed calls it owns
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _live = false;  // OnEnable delivered, OnDisable not yet
  bool _destroyRequested = false;
  bool _finalized = false;  // destruction callbacks done or under way
};

}  // namespace Engine
