// Small accessors from race records to the scene: the transform or object that a
// reference names, or null when it is unset or its object is gone. Shared by the
// rival, animation, finish, camera and HUD systems.
#pragma once

#include "engine/scene/Handles.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/scene_bridges/SceneView.h"

namespace RaceAi {

inline Engine::SceneObject* ObjectOf(const Engine::ObjectHandle& handle) { return handle.Get(); }
inline Engine::Transform* TransformOf(const Engine::ObjectHandle& handle) {
  Engine::SceneObject* object = handle.Get();
  return object == nullptr ? nullptr : &object->GetTransform();
}
inline Engine::SceneObject* ObjectOf(const Modules::ViewHub::SceneView& view) { return view.SceneObject.Get(); }
inline Engine::Transform* TransformOf(const Modules::ViewHub::SceneView& view) { return TransformOf(view.SceneObject); }

// World position of a bound entity's object; the origin when it is gone.
inline Engine::Vec3 PositionOf(const Modules::ViewHub::SceneView& view) {
  const Engine::Transform* t = TransformOf(view);
  return t == nullptr ? Engine::Vec3(0.0f) : t->Position();
}

template <class Ref>
int ChildCountOf(const Ref& ref) {
  const Engine::Transform* t = TransformOf(ref);
  return t == nullptr ? 0 : t->ChildCount();
}

}  // namespace RaceAi
