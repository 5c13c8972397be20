/*
 * Passes physics data from scene objects to their entities. EntityInit stores the entity in each
 * listener, and the engine's callbacks later write a contact or trigger record onto it.
 */
#include "game/scene_bridges/PhysicsListeners.h"

#include "engine/scene/SceneObject.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"

namespace Modules::UPhysics {

void RigidbodyRef::EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World&, bool) {
  entity.Get<RigidbodyComponent>().Rigidbody = _rb;
}

void RigidbodyRef::Describe(Engine::FieldList<RigidbodyRef>& f) {
  // Includes the base's fields, so anything ViewComponent describes later also reaches this type.
  f.Include<ViewHub::ViewComponent>();
  f.Field("_rb", &RigidbodyRef::_rb);
}

void CollisionListener::EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World&, bool) { Entity = entity; }

void CollisionListener::OnCollisionEnter(const Engine::Collision& collision) {
  // Before its spawn, or after its entity is gone, there is nobody to tell.
  if (!Entity.IsAlive()) return;
  // Get returns the record already on the entity if there is one, so a second contact in the same
  // frame overwrites the first.
  Collidied& record = Entity.Get<Collidied>();
  record.Collision = collision;
  record.Other = ViewHub::FindEntity(collision.GetTransform());
}

void CollisionListener::Describe(Engine::FieldList<CollisionListener>& f) { f.Include<ViewHub::ViewComponent>(); }

void TriggerListener::EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World&, bool) { Entity = entity; }

void TriggerListener::OnTriggerEnter(Engine::Collider& other) {
  // The same guard as for collisions: an unbound or dead entity gets no record.
  if (!Entity.IsAlive()) return;
  Triggered& record = Entity.Get<Triggered>();
  record.Collider = &other;
  record.Other = ViewHub::FindEntity(&other.Object());
}

void TriggerListener::Describe(Engine::FieldList<TriggerListener>& f) { f.Include<ViewHub::ViewComponent>(); }

}  // namespace Modules::UPhysics
