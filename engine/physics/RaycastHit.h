// One result of a ray cast or a sweep: the collider hit, its object, body and
// layer, and where. Good for the frame it was made in.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
  Engine::Collider* Collider = nullptr;
  SceneObject* Object = nullptr;           // the collider's object
  Engine::Rigidbody* Rigidbody = nullptr;  // the body it belongs to; null when static
  int Layer = 0;
  Vec3 Point{0.0f};
  Vec3 Normal{0.0f};
  float Distance = 0.0f;
};

}  // namespace Engine
