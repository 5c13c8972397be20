#include "game/hazards/KnockdownSensor.h"

#include "engine/scene/SceneObject.h"
#include "game/race/RaceComponents.h"

void KnockdownSensor::EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World&, bool) { Entity = entity; }

void KnockdownSensor::Knock(const Engine::Vec3& otherPos) {
  // Before its spawn, or after its entity is gone, there is nobody to knock down.
  if (!Entity.IsAlive()) return;
  // A hit while still down refreshes it; the push was given once already.
  Knockdown& knockdown = Entity.Get<Knockdown>();
  knockdown.OtherPos = otherPos;
  knockdown.Timer = KnockTime;
}

void KnockdownSensor::OnCollisionEnter(const Engine::Collision& collision) {
  const Engine::SceneObject* other = collision.GameObject();
  if (other == nullptr) return;
  const Engine::Vec3 at = other->GetTransform().Position();
  if (other->Layer() == ObstacleLayer) Knock(at);
  if (other->Layer() == BallLayer) Knock(at);
}

void KnockdownSensor::OnTriggerEnter(Engine::Collider& other) {
  if (other.Object().Layer() == KnockTriggerLayer) Knock(other.GetTransform().Position());
}

void KnockdownSensor::Describe(Engine::FieldList<KnockdownSensor>& f) { f.Include<Modules::ViewHub::ViewComponent>(); }
