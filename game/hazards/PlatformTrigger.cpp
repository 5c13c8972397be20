/*
 * Counts passes through a platform's trigger volume and keeps a physics body in step with another
 * object. TriggerOnEnter decides which callback lowers TriggerCount, entering or leaving;
 * PlatformSystem reads the count and sets it again. RigidPlatform works apart from that, in the
 * fixed step.
 */
#include "game/hazards/PlatformTrigger.h"

#include "engine/scene/SceneObject.h"

void PlatformTrigger::Start() {
  if (Engine::Collider* collider = trigger.Get()) collider->SetEnabled(true);
}

void PlatformTrigger::OnTriggerEnter(Engine::Collider& other) {
  if (!TriggerOnEnter || other.Object().Layer() != CountedLayer) return;
  // The same collider counts again only once it has left.
  if (lastColliderEnter.Get() == &other) return;
  lastColliderEnter = &other;
  --TriggerCount;
}

// The remembered collider is forgotten in both modes, but only exit mode counts here: from 2, two
// colliders leaving bring the count to 0.
void PlatformTrigger::OnTriggerExit(Engine::Collider& other) {
  if (lastColliderEnter.Get() == &other) lastColliderEnter = {};
  if (!TriggerOnEnter && other.Object().Layer() == CountedLayer) --TriggerCount;
}

void PlatformTrigger::Describe(Engine::FieldList<PlatformTrigger>& f) {
  f.Field("trigger", &PlatformTrigger::trigger);
  f.Field("TriggerCount", &PlatformTrigger::TriggerCount);
  f.Field("TriggerOnEnter", &PlatformTrigger::TriggerOnEnter);
}

void RigidPlatform::FixedUpdate() {
  Engine::Collider* mine = thisCollider.Get();
  const Engine::Collider* theirs = otherCollider.Get();
  // A missing or inactive source collider switches this one off.
  if (mine != nullptr) mine->SetEnabled(theirs != nullptr && theirs->IsActiveAndEnabled());
  Engine::Rigidbody* body = rBody.Get();
  const Engine::SceneObject* target = otherTransform.Get();
  if (body != nullptr && target != nullptr) body->MovePosition(target->GetTransform().Position());
}

void RigidPlatform::Describe(Engine::FieldList<RigidPlatform>& f) {
  f.Field("rBody", &RigidPlatform::rBody);
  f.Field("thisCollider", &RigidPlatform::thisCollider);
  f.Field("otherCollider", &RigidPlatform::otherCollider);
  f.Field("otherTransform", &RigidPlatform::otherTransform);
}
