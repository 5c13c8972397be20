/*
 * Wraps a content tree with one root, asserted at construction, which lets both Instantiate
 * overloads return the first object that InstantiateTree makes.
 */
#include "engine/content/Prefab.h"

#include "engine/core/Assert.h"

namespace Engine {

Prefab::Prefab(ContentTree tree) : _tree(std::move(tree)) {
  RM_ASSERT(_tree.Roots.size() == 1, "a prefab has one root object");
}

Prefab::~Prefab() = default;

SceneObject& Prefab::Instantiate(Scene& scene, SceneObject* parent) const {
  return *InstantiateTree(scene, _tree, parent).front();
}

SceneObject& Prefab::Instantiate(Scene& scene, SceneObject* parent, bool active) const {
  return *InstantiateTree(scene, _tree, parent, active).front();
}

}  // namespace Engine
