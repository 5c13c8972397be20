#include "engine/scene/SceneComponent.h"

#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

SceneComponent::~SceneComponent() = default;

SceneObject& SceneComponent::Object() const {
  RM_ASSERT(_object != nullptr, "the component is not attached to an object");
  return *_object;
}

Transform& SceneComponent::GetTransform() const { return Object().GetTransform(); }

Scene& SceneComponent::GetScene() const { return Object().GetScene(); }

void SceneComponent::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_object != nullptr) _object->GetScene().SetComponentEnabled(*this, enabled);
}

}  // namespace Engine
