// What a contact-begin event tells each of the two sides about the other: the
// other collider, its body and object, the contact points and the speed of impact.
// It holds handles, so a record kept into the next frame reads null for anything
// destroyed meanwhile.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Handles.h"

namespace Engine {

struct ContactPoint {
  Vec3 Point{0.0f};
  // Out of the other collider, towards this one.
  Vec3 Normal{0.0f};
  // Negative while the two overlap.
  float Separation = 0.0f;
};

struct Collision {
  ComponentHandle<Engine::Collider> Collider;    // the other collider
  ComponentHandle<Engine::Rigidbody> Rigidbody;  // its body; null when it is static
  // The other body's object, or the other collider's own object when it is static.
  ObjectHandle Object;
  int Layer = 0;  // layer of the other collider's object when the contact began
  std::vector<ContactPoint> Contacts;
  // The other body's velocity minus this one's, just before they met.
  Vec3 RelativeVelocity{0.0f};

  Transform* GetTransform() const;
  SceneObject* GameObject() const { return Object.Get(); }
  // The first contact's normal; zero without contacts.
  Vec3 Normal() const { return Contacts.empty() ? Vec3(0.0f) : Contacts.front().Normal; }
};

}  // namespace Engine
