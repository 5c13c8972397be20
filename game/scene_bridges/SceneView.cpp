/*
 * Ends the binding between an entity and its scene object, and finds the entity that a scene
 * object belongs to.
 */
#include "game/scene_bridges/SceneView.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Modules::ViewHub {

void SceneView::Reset(SceneView& view) {
  // The object may already be on its way out, so destruction is requested only once.
  if (Engine::SceneObject* object = view.SceneObject.Get(); object != nullptr && !object->IsDestroyRequested()) {
    Engine::Destroy(*object);
  }
  // Both references are cleared together, so a recycled value cannot point at the old object.
  view.SceneObject = {};
  view.Transform = nullptr;
}

Engine::Ecs::Entity FindEntity(const Engine::SceneObject* object) {
  if (object == nullptr) return {};
  // Inactive ancestors count too: a switched-off part of a character is still its own.
  const EntityRef* ref = object->GetComponentInParent<EntityRef>(true);
  return ref == nullptr ? Engine::Ecs::Entity{} : ref->Entity;
}

Engine::Ecs::Entity FindEntity(const Engine::Transform* transform) {
  return transform == nullptr ? Engine::Ecs::Entity{} : FindEntity(&transform->Object());
}

}  // namespace Modules::ViewHub
