/*
 * Moves a character or ball that enters the trigger to a landing spot. The entity must have a
 * scene view and a rigidbody, and every check comes before the first change, so an entity that
 * fails one is left untouched.
 */
#include "game/hazards/FallCatcher.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "game/hazards/HazardComponents.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/PhysicsComponents.h"

// Compares distance on the ground plane, so the depth of the fall does not matter: from (0, -5, 0)
// a spot at (3, 8, 4) is 5 away. Ties keep the earlier spot; the result is null if no spot is set
// or nearer than 9999.
const Engine::SceneObject* FallCatcher::NearestSpot(const Engine::Vec3& from) const {
  const Engine::SceneObject* best = nullptr;
  float bestDistance = 9999.0f;
  for (const Engine::ObjectHandle& handle : LandingSpots) {
    const Engine::SceneObject* spot = handle.Get();
    if (spot == nullptr) continue;
    const Engine::Vec3 p = spot->GetTransform().Position();
    const float d = Engine::Math::Distance(Engine::Vec3(p.x, 0.0f, p.z), Engine::Vec3(from.x, 0.0f, from.z));
    if (d < bestDistance) {
      bestDistance = d;
      best = spot;
    }
  }
  return best;
}

void FallCatcher::OnTriggerEnter(Engine::Collider& other) {
  const Engine::Ecs::Entity entity = Modules::ViewHub::FindEntity(&other.Object());
  if (!entity.IsAlive() || !(entity.Has<Character>() || entity.Has<Ball>())) return;
  if (!entity.Has<Modules::ViewHub::SceneView>() || !entity.Has<Modules::UPhysics::RigidbodyComponent>()) return;
  Engine::Rigidbody* body = entity.Get<Modules::UPhysics::RigidbodyComponent>().Rigidbody.Get();
  Engine::Transform* t = entity.Get<Modules::ViewHub::SceneView>().Transform;
  const Engine::SceneObject* spot = t != nullptr ? NearestSpot(t->Position()) : nullptr;
  if (body == nullptr || spot == nullptr) return;
  const Engine::Vec3 landing = spot->GetTransform().Position();
  // Both the body and its object: the next step reads the object's new place.
  t->SetPosition(landing);
  body->SetPosition(landing);
  // Otherwise the body would carry its falling speed and spin on to the landing spot.
  body->SetVelocity(Engine::Vec3(0.0f));
  body->SetAngularVelocity(Engine::Vec3(0.0f));
  if (entity.Has<Character>()) {
    // An enabled agent is warped too, so that its navigation position matches the body's.
    if (Engine::NavMeshAgent* agent = entity.Get<Character>().Agent.Get(); agent != nullptr && agent->Enabled()) {
      agent->Warp(landing);
    }
  }
}

void FallCatcher::Describe(Engine::FieldList<FallCatcher>& f) { f.Field("LandingSpots", &FallCatcher::LandingSpots); }
