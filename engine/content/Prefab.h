// A reusable object tree loaded from a prefab or level file: shared, read-only
// content that instantiation copies into a scene. Data that later layers build
// for it while it loads (a navigation mesh, say) rides along, keyed by type.
#pragma once

#include <map>
#include <memory>
#include <typeindex>

#include "engine/content/ContentTree.h"
#include "engine/scene/Asset.h"

namespace Engine {

class Prefab : public Asset {
 public:
  explicit Prefab(ContentTree tree);
  ~Prefab() override;

  const ContentTree& Tree() const { return _tree; }

  // A copy of the prefab's root (and everything below it) under `parent`, active
  // as the prefab's root is or as `active` says. Fields and references are set
  // before any of its components wakes.
  SceneObject& Instantiate(Scene& scene, SceneObject* parent = nullptr) const;
  SceneObject& Instantiate(Scene& scene, SceneObject* parent, bool active) const;

  // Attaching is for the loading thread, before the prefab is handed out.
  template <class T>
  void Attach(std::shared_ptr<const T> data) {
    _attached[std::type_index(typeid(T))] = std::move(data);
  }
  template <class T>
  std::shared_ptr<const T> Find() const {
    auto it = _attached.find(std::type_index(typeid(T)));
    return it == _attached.end() ? nullptr : std::static_pointer_cast<const T>(it->second);
  }

 private:
  ContentTree _tree;
  std::map<std::type_index, std::shared_ptr<const void>> _attached;
};

}  // namespace Engine
