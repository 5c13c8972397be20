/*
 * Resolves a component's transform and scene through its owning object, passes changes of the
 * enabled flag on to that scene, and lets the base callbacks mark a whole type as idle.
 */
#include "engine/scene/SceneComponent.h"

#include "engine/core/Assert.h"
#include "engine/scene/ComponentLists.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

SceneComponent::~SceneComponent() = default;

void SceneComponent::Update() {
  if (_typeEntry != nullptr) _typeEntry->NoUpdate = true;
}

void SceneComponent::FixedUpdate() {
  if (_typeEntry != nullptr) _typeEntry->NoFixedUpdate = true;
}

SceneObject& SceneComponent::Object() const {
  RM_ASSERT(_object != nullptr, "the component is not attached to an object");
  return *_object;
}

Transform& SceneComponent::GetTransform() const { return Object().GetTransform(); }

Scene& SceneComponent::GetScene() const { return Object().GetScene(); }

// The flag is stored before the scene hears of it. Setting the current value again does nothing,
// and an unattached component just keeps the flag.
void SceneComponent::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (_object != nullptr) _object->GetScene().SetComponentEnabled(*this, enabled);
}

}  // namespace Engine
