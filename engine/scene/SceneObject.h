// A named object of the scene: layer, active flag, transform and components.
// Objects are made and owned by their Scene; code keeps ObjectHandles to them,
// never raw pointers across frames.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Transform.h"

namespace Engine {

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  // 0 to 31; a number outside that is a programmer error (content is checked on load).
  int Layer() const { return _layer; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return _activeSelf; }
  // Active when it and all its ancestors are.
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform& GetTransform() { return _transform; }
  const Transform& GetTransform() const { return _transform; }
  // Shorthands for the transform's hierarchy.
  SceneObject* Parent() const;
  void SetParent(SceneObject* parent, bool worldPositionStays = true);
  // Descendant by path of child names ("a/b"); null when missing.
  SceneObject* Find(std::string_view path) const;

  Scene& GetScene() const { return _scene; }
  // Goes up whenever an object or component in or below this object comes or
  // goes, is activated or deactivated, enabled or disabled, or moves in the
  // hierarchy: caches built from the shape of a tree (the UI layout's) compare
  // it to know they still hold.
  uint64_t SubtreeVersion() const { return _subtreeVersion; }
  ObjectHandle Handle() const {
    ObjectHandle h;
    h.Id = _key.Id;
    h.Generation = _key.Generation;
    return h;
  }

  // Survives scene loads. Only root objects can: on a child this logs a warning.
  void SetDontDestroyOnLoad(bool keep = true);
  bool IsDontDestroyOnLoad() const { return _dontDestroyOnLoad; }
  bool IsDestroyRequested() const { return _destroyRequested || _destroying; }
  bool IsBeingDestroyed() const { return _destroying; }

  // Components, in the order they were added. Awake and OnEnable run at once when
  // the object is active in the hierarchy.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<SceneComponent, T>, "components derive from SceneComponent");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    AddComponent(std::move(component));
    return added;
  }
  SceneComponent& AddComponent(std::unique_ptr<SceneComponent> component);
  const std::vector<std::unique_ptr<SceneComponent>>& Components() const { return _components; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components) {
      if (auto* found = c->template As<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
      if (auto* found = c->template As<T>()) out.push_back(found);
    }
    return out;
  }
  // This object, then its ancestors nearest first. Inactive objects are skipped
  // unless `includeInactive`.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &_transform; t != nullptr; t = t->Parent()) {
      const SceneObject& o = t->Object();
      if (!includeInactive && !o.ActiveInHierarchy()) continue;
      if (T* found = o.GetComponent<T>()) return found;
    }
    return nullptr;
  }
  // This object, then its descendants depth first in child order. Inactive objects
  // (and so everything below them) are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const Transform* child : _transform.Children()) {
      if (T* found = child->Object().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }

  // Calls `fn(component)` on each component that is enabled and active right now,
  // in order. Safe when a call changes the object (destroys, adds or disables).
  template <class Fn>
  void SendToComponents(Fn&& fn) {
    std::vector<AnyComponentHandle> targets;
    targets.reserve(_components.size());
    for (const auto& c : _components) targets.push_back(c->BaseHandle());
    for (const AnyComponentHandle& h : targets) {
      SceneComponent* c = h.Get();
      if (c != nullptr && c->IsActiveAndEnabled()) fn(*c);
    }
  }

 private:
  friend class Scene;
  friend class SceneManager;
  SceneObject(Scene& scene, std::string name);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components) {
      if (auto* found = c->template As<T>()) out.push_back(found);
    }
    for (const Transform* child : _transform.Children()) child->Object().CollectInChildren(out, includeInactive);
  }

  Scene& _scene;
  std::string _name;
  Detail::SlotTable::Key _key;
  size_t _storeIndex = 0;  // place in the scene's object list
  Transform _transform;
  std::vector<std::unique_ptr<SceneComponent>> _components;
  uint64_t _subtreeVersion = 0;
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  bool _held = false;  // kept inactive while a scene load is being built
  bool _destroyRequested = false;
  bool _destroying = false;
  bool _dontDestroyOnLoad = false;
};

template <class T>
T* SceneComponent::GetComponent() const {
  return Object().GetComponent<T>();
}
template <class T>
T* SceneComponent::GetComponentInParent(bool includeInactive) const {
  return Object().GetComponentInParent<T>(includeInactive);
}
template <class T>
T* SceneComponent::GetComponentInChildren(bool includeInactive) const {
  return Object().GetComponentInChildren<T>(includeInactive);
}

}  // namespace Engine
