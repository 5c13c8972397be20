// Small bridges from race records to the scene that the race core systems share:
// the transform an entity or reference names, the entity bound to a scene object,
// painting a renderer with a material of the colour table, and taking a plank's
// body out of the physics world while it is carried.
#pragma once

#include <vector>

#include "engine/ecs/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/scene_bridges/SceneView.h"

namespace RaceScene {

inline Engine::Transform* TransformOf(const Engine::ObjectHandle& handle) {
  Engine::SceneObject* object = handle.Get();
  return object == nullptr ? nullptr : &object->GetTransform();
}
inline Engine::Transform* TransformOf(const Modules::ViewHub::SceneView& view) { return TransformOf(view.SceneObject); }

// The entity bound to this very object (not an ancestor): carried and laid planks
// are bound themselves, and an unbound child must not be mistaken for its parent.
inline Engine::Ecs::Entity OwnEntityOf(const Engine::SceneObject& object) {
  const auto* ref = object.GetComponent<Modules::ViewHub::EntityRef>();
  return ref == nullptr ? Engine::Ecs::Entity{} : ref->Entity;
}

// Entry `index` of a material table; null when the table is too short, so bad
// content leaves a renderer as it was instead of reading past the end.
inline const Engine::AssetRef<Engine::Material>* MaterialAt(
    const std::vector<Engine::AssetRef<Engine::Material>>& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return &table[static_cast<size_t>(index)];
}

template <class Renderer>
void Paint(Renderer* renderer, const Engine::AssetRef<Engine::Material>* material) {
  if (renderer != nullptr && material != nullptr) renderer->SetMaterial(*material);
}

// A carried plank rides its stack: its body stays kinematic and gravity-free, but
// its body and colliders leave the physics world until it is dropped or laid.
// Moving with the runner, it would otherwise be a body the broadphase tracks
// every step (a dozen runners carry over a hundred planks), and it would shove
// free planks and deflect balls that should reach the runner.
inline void SetInPhysics(Engine::SceneObject& plank, bool inPhysics) {
  if (Engine::Rigidbody* body = plank.GetComponent<Engine::Rigidbody>()) body->SetEnabled(inPhysics);
  for (Engine::Collider* collider : plank.GetComponents<Engine::Collider>()) collider->SetEnabled(inPhysics);
}

}  // namespace RaceScene
