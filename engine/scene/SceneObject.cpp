/*
 * Hands an object's activation and new components to its scene, and its parenting and path lookups
 * to its transform, turning the resulting transforms back into objects. The layer and the mark for
 * surviving loads are kept here.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(scene), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  RM_ASSERT(layer >= 0 && layer <= 31, "layers are 0 to 31");
  _layer = layer;
}

void SceneObject::SetActive(bool active) { _scene.SetObjectActive(*this, active); }

SceneObject* SceneObject::Parent() const {
  const Transform* parent = _transform.Parent();
  return parent == nullptr ? nullptr : &parent->Object();
}

// A null parent is passed on as a null transform, which makes this a root.
void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
  _transform.SetParent(parent == nullptr ? nullptr : &parent->_transform, worldPositionStays);
}

SceneObject* SceneObject::Find(std::string_view path) const {
  Transform* found = _transform.Find(path);
  return found == nullptr ? nullptr : &found->Object();
}

// Only turning the mark on is refused for a child, and the flag then stays as it was; turning it
// off works at any depth.
void SceneObject::SetDontDestroyOnLoad(bool keep) {
  if (keep && _transform.Parent() != nullptr) {
    Log::Warning("SceneObject: '" + _name + "' is not a root object; only roots can survive scene loads");
    return;
  }
  _dontDestroyOnLoad = keep;
}

SceneComponent& SceneObject::AddComponent(std::unique_ptr<SceneComponent> component) {
  return _scene.Attach(*this, std::move(component));
}

}  // namespace Engine
