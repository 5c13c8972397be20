/*
 * Steers the rivals in one pass per frame. Free planks are gathered first and shared; each rival
 * then fills a Situation, gets a destination from it, tests its ground and hands both results to
 * Steer. Without the gameplay state the agents are stopped and nothing else about the rivals is
 * updated. Carried planks are counted as children of the carry anchor.
 */
#include "game/race/NpcSystem.h"

#include "engine/fx/ParticleEffect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/RaceAiViews.h"

namespace {

// Rival-only ground sets Grounded but not Navigable: the rival counts as landed there, yet Steer
// switches its agent off.
struct Ground {
  bool Grounded = false;
  bool Navigable = false;
};

// Everything the probe sphere touches where it stands, except the rival's own
// colliders: a runner never stands on itself, whatever layer its body is on.
Ground TestGround(const Engine::Transform& sensor, const Engine::Transform& self) {
  Ground ground;
  Engine::PhysicsWorld* physics = Engine::PhysicsWorld::For(sensor.Object().GetScene());
  if (physics == nullptr) return ground;
  // Only the two ground layers count, so the query skips everything else (planks,
  // runners, pickups) before any shape test.
  const uint32_t groundLayers =
      physics->Layers().DefaultRaycastLayers() & (Engine::PhysicsLayers::MaskOf(NpcSystem::WalkableLayer) |
                                                  Engine::PhysicsLayers::MaskOf(NpcSystem::RivalGroundLayer));
  const auto hits =
      physics->SphereCastAll(sensor.Position(), NpcSystem::GroundProbeRadius, Engine::Vec3(0.0f, -1.0f, 0.0f), 0.0f,
                             groundLayers, Engine::QueryTriggers::Collide);
  for (const Engine::RaycastHit& hit : hits) {
    if (hit.Object == nullptr || hit.Object->GetTransform().IsChildOf(self)) continue;
    if (hit.Layer == NpcSystem::WalkableLayer) ground.Navigable = true;
    if (hit.Layer == NpcSystem::WalkableLayer || hit.Layer == NpcSystem::RivalGroundLayer) ground.Grounded = true;
  }
  return ground;
}

// The active check leaves out a spawner's hidden stock, which must not draw rivals or count as
// available.
bool IsFree(const Plank& plank, const Engine::SceneObject* object) {
  return !plank.InHolder && object != nullptr && object->ActiveInHierarchy();
}

}  // namespace

Engine::Vec3 NpcSystem::ChooseDestination(const Situation& s) {
  // With a target of 10 and 7 steps built, Needed is 3, so a rival holding 3 goes to build. On a
  // finished staircase Needed is 0 or less, and even an empty-handed rival goes there.
  if (s.Carried >= s.Needed) return s.Stairs;
  // Empty hands make the staircase pointless, so any plank found will do, however far. Carrier
  // stays at the origin if nobody holds planks.
  if (s.Carried == 0) return s.PlankFound ? s.Plank : s.Carrier;
  // With 1 of at most 2 planks in hand and more needed, a plank 4 away beats stairs 9 away; a
  // second plank reaches the limit and sends the rival to the stairs.
  const bool keepCollecting =
      s.PlankFound && s.StairsDistance > s.PlankDistance && s.Carried < s.CarryLimit && s.FreePlanks > 0;
  return keepCollecting ? s.Plank : s.Stairs;
}

int NpcSystem::GatherFreePlanks() {
  // Every rival looks for the nearest of these, so they are gathered once a frame:
  // nothing a rival does in its turn picks a plank up or moves one.
  _reachablePlanks.clear();
  int free = 0;
  for (int i : _planks->Iterate()) {
    const Engine::SceneObject* object = RaceAi::ObjectOf(_planks->Get2(i));
    if (!IsFree(_planks->Get1(i), object)) continue;
    ++free;
    const Engine::Vec3 p = object->GetTransform().Position();
    // Planks below MinY are counted but not offered as targets, so the returned count can exceed
    // the size of the list.
    if (p.y >= Plank::MinY) _reachablePlanks.push_back(p);
  }
  return free;
}

void NpcSystem::StopAgents() {
  for (int r : _rivals->Iterate()) {
    Engine::NavMeshAgent* agent = _rivals->Get1(r).Agent.Get();
    if (agent != nullptr && agent->IsOnNavMesh()) agent->SetIsStopped(true);
  }
}

void NpcSystem::Run() {
  const float dt = _time->DeltaTime;
  const int freePlanks = GatherFreePlanks();
  // Returning here leaves Grounded and FlyTimer at their last values until play resumes.
  if (_gameplay->IsEmpty()) {
    StopAgents();
    return;
  }

  const bool hasLevel = !_levelConfigs->IsEmpty();
  const int target = hasLevel ? _levelConfigs->Get1(0).PlanksForWin : _stairsConfig.MaxPlanks;
  const int carryLimit = hasLevel ? _levelConfigs->Get1(0).EnemyMaxPlanksInHand : DefaultCarryLimit;

  for (int r : _rivals->Iterate()) {
    Character& character = _rivals->Get2(r);
    Engine::Transform* self = RaceAi::TransformOf(_rivals->Get3(r));
    if (self == nullptr) continue;
    const Engine::Vec3 at = self->Position();

    Situation s;
    s.Carried = RaceAi::ChildCountOf(_rivals->Get4(r).HolderTransform);
    s.CarryLimit = carryLimit;
    s.FreePlanks = freePlanks;

    int steps = 0;
    for (int i : _stairs->Iterate()) {
      // Staircases are matched by the character's Id and the first match is taken. With no match
      // steps stays 0, so the full target is needed.
      if (_stairs->Get1(i).Id != character.Id) continue;
      s.Stairs = RaceAi::PositionOf(_stairs->Get2(i));
      steps = _stairs->Get1(i).Planks;
      s.StairsDistance = Engine::Math::Distance(at, s.Stairs);
      break;
    }
    s.Needed = target - steps;

    for (const Engine::Vec3& p : _reachablePlanks) {
      const float d = Engine::Math::Distance(at, p);
      // The starting distance of 9999 doubles as the search range; of two equally near planks the
      // earlier one stays chosen.
      if (d < s.PlankDistance) {
        s.PlankDistance = d;
        s.Plank = p;
        s.PlankFound = true;
      }
    }
    if (!s.PlankFound) {
      for (int i : _carriers->Iterate()) {
        // The last carrier in filter order wins, not the nearest. The rival itself is in this
        // filter too, but Carrier is only used when it holds nothing, so it cannot chase itself.
        if (RaceAi::ChildCountOf(_carriers->Get2(i).HolderTransform) > 0)
          s.Carrier = RaceAi::PositionOf(_carriers->Get3(i));
      }
    }
    const Engine::Vec3 destination = ChooseDestination(s);

    Ground ground;
    // Without a sensor the defaults stand: the rival counts as airborne and its agent is switched
    // off.
    if (const Engine::Transform* sensor = RaceAi::TransformOf(character.SensorOrigin))
      ground = TestGround(*sensor, *self);
    character.Grounded = ground.Grounded;
    if (ground.Grounded) {
      // Tested before the reset below, which would erase the flight time that tells a real landing
      // from a small hop.
      if (character.FlyTimer > 0.5f) {
        if (Engine::ParticleEffect* smoke = character.Smoke.Get()) smoke->Play();
      }
      character.FlyTimer = 0.0f;
    } else {
      character.FlyTimer += dt;
    }

    Steer(r, destination, ground.Navigable, dt);
  }
}

void NpcSystem::Steer(int r, const Engine::Vec3& destination, bool navigable, float /*dt*/) {
  Engine::NavMeshAgent* agent = _rivals->Get1(r).Agent.Get();
  const Engine::Ecs::Entity entity = _rivals->GetEntity(r);
  if (!navigable || entity.Has<Geysered>() || entity.Has<Knockdown>()) {
    if (agent != nullptr) agent->SetEnabled(false);
    return;
  }
  if (agent == nullptr) return;
  agent->SetEnabled(true);

  const float factor = _levelConfigs->IsEmpty() ? 1.0f : _levelConfigs->Get1(0).NpcSpeedMult;
  const bool boosted = entity.Has<Boosted>();
  const float speed = factor * (boosted ? _npcConfig.BoostedSpeed : _npcConfig.Speed);
  const float acceleration = boosted ? _npcConfig.BoostedAcceleration : _npcConfig.Acceleration;
  if (Engine::Rigidbody* body = _rivals->Get2(r).Rigidbody.Get()) {
    const Engine::Vec3 velocity = body->Velocity();
    // Scales the whole velocity, vertical part included, and keeps its direction: at a speed of 5,
    // (6, 0, 8) becomes (3, 0, 4).
    if (Engine::Math::Magnitude(velocity) > speed) body->SetVelocity(Engine::Math::Normalize(velocity) * speed);
  }
  // Undoes the stop set by StopAgents, which would otherwise last into the next round of play.
  agent->SetIsStopped(false);
  agent->SetSpeed(speed);
  agent->SetAcceleration(acceleration);
  agent->SetDestination(destination);
}
