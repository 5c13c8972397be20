/*
 * Moves each ball through a cycle kept in its own fields: wait, search, chase, wait again. Run
 * handles collisions first, then steps the timers, lets the ball search or chase, and turns
 * lastDir into torque. The balls share the Chasers count on each character: Search raises it,
 * Release and a blocked Chase lower it, so a ball must be counted once on the character it chases.
 */
#include "game/hazards/BallSystem.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "game/race/RaceAiViews.h"

namespace {

// Drops the height so that steering stays horizontal: (3, 5, 4) becomes (0.6, 0, 0.8).
Engine::Vec3 Flat(const Engine::Vec3& v) { return Engine::Math::Normalize(Engine::Vec3(v.x, 0.0f, v.z)); }

}  // namespace

void BallSystem::Release(Ball& ball) {
  for (int i : _characters->Iterate()) {
    Character& character = _characters->Get1(i);
    // Bounce also releases balls that chase nobody; the -1 test keeps them from lowering a count
    // they never raised.
    if (ball.Enemy != -1 && character.Id == ball.Enemy) --character.Chasers;
  }
  ball.SearchEnemy = false;
  ball.ChaseTriggerTimer = _config.ChaseTriggerTime;
  ball.Enemy = -1;
}

bool BallSystem::Blocked(Engine::PhysicsWorld* physics, const Engine::Vec3& from, const Engine::Vec3& to) {
  if (physics == nullptr) return false;
  if (!_wallMask) _wallMask = physics->Layers().GetMask({"Wall"});
  const Engine::Vec3 d = to - from;
  const float length = Engine::Math::Magnitude(d);
  // Also keeps the division below from dividing by zero.
  if (length <= 0.0f) return false;
  return physics->Raycast(from, d / length, length, *_wallMask).has_value();
}

void BallSystem::Bounce() {
  for (int i : _bounced->Iterate()) {
    Ball& ball = _bounced->Get1(i);
    const Modules::UPhysics::Collidied& hit = _bounced->Get2(i);
    const Engine::Vec3 at = RaceAi::PositionOf(_bounced->Get3(i));
    const int layer = hit.Collision.Layer;
    if (layer != BallLayer && layer != ObstacleLayer) continue;
    std::optional<Engine::Vec3> from;
    if (layer == BallLayer && hit.Other.IsAlive() && hit.Other.Has<SceneView>()) {
      from = RaceAi::PositionOf(hit.Other.Get<SceneView>());
    } else if (const Engine::Collider* collider = hit.Collision.Collider.Get()) {
      // An obstacle, or a ball that belongs to no entity: away from the collider itself.
      from = collider->GetTransform().Position();
    }
    if (!from) continue;  // the other side is gone already
    ball.lastDir = Flat(at - *from);
    Release(ball);
  }
}

void BallSystem::Search(Ball& ball, const Engine::Vec3& at, Engine::PhysicsWorld* physics) {
  float best = SearchDistance;
  int choice = -1;
  for (int i : _characters->Iterate()) {
    const Character& character = _characters->Get1(i);
    // A full character is passed over however near it is: with MaxChasers 2, a third ball must
    // choose another.
    if (character.Chasers >= _config.MaxChasers) continue;
    const Engine::Vec3 c = RaceAi::PositionOf(_characters->Get2(i));
    const Engine::Vec3 p(c.x, SightHeight, c.z);
    const float d = Engine::Math::Magnitude(p - at);
    // The distance test comes first, so a ray is cast only for a candidate nearer than the best so
    // far.
    if (d < best && !Blocked(physics, at, p)) {
      best = d;
      choice = i;
    }
  }
  // Nobody in reach: the ball waits a full ChaseTriggerTime before it looks again.
  if (choice < 0) {
    ball.SearchEnemy = false;
    ball.ChaseTriggerTimer = _config.ChaseTriggerTime;
    return;
  }
  Character& chosen = _characters->Get1(choice);
  ball.Enemy = chosen.Id;
  ++chosen.Chasers;
}

// If no character has the Enemy id, the ball keeps its last direction until ChaseTimer runs out.
void BallSystem::Chase(Ball& ball, const Engine::Vec3& at, Engine::PhysicsWorld* physics) {
  for (int i : _characters->Iterate()) {
    Character& character = _characters->Get1(i);
    if (ball.Enemy == -1 || character.Id != ball.Enemy) continue;
    const Engine::Vec3 c = RaceAi::PositionOf(_characters->Get2(i));
    ball.lastDir = Flat(c - at);
    if (Blocked(physics, at, Engine::Vec3(c.x, 0.0f, c.z))) {
      ball.SearchEnemy = false;
      ball.ChaseTriggerTimer = _config.ChaseTriggerTime;
      ball.Enemy = -1;
      --character.Chasers;
    }
  }
}

void BallSystem::Run() {
  const float dt = _time->DeltaTime;
  // Before the steering, so a ball that bounced is already released and keeps its new direction
  // this frame.
  Bounce();

  const bool playing = !_gameplay->IsEmpty();
  for (int i : _balls->Iterate()) {
    Ball& ball = _balls->Get1(i);
    const SceneView& view = _balls->Get2(i);
    const Engine::SceneObject* object = RaceAi::ObjectOf(view);
    Engine::PhysicsWorld* physics = object != nullptr ? Engine::PhysicsWorld::For(object->GetScene()) : nullptr;
    const Engine::Vec3 at = RaceAi::PositionOf(view);

    // A ball that searches without a target fits neither branch; its ChaseTimer starts to run once
    // it has one.
    if (ball.SearchEnemy && ball.Enemy != -1) {
      ball.ChaseTimer -= dt;
      if (ball.ChaseTimer <= 0.0f) Release(ball);
    } else if (!ball.SearchEnemy) {
      ball.ChaseTriggerTimer -= dt;
      if (ball.ChaseTriggerTimer <= 0.0f) {
        ball.SearchEnemy = true;
        ball.ChaseTimer = _config.ChaseTimer;
        ball.Enemy = -1;
      }
    }

    if (ball.SearchEnemy) {
      if (ball.Enemy == -1) {
        Search(ball, at, physics);
      } else {
        Chase(ball, at, physics);
      }
    }

    Engine::Rigidbody* body = _balls->Get3(i).Rigidbody.Get();
    if (body == nullptr) continue;
    if (playing) {
      // The roll axis lies level, at right angles to the travel: for lastDir (0, 0, 1) it is (1,
      // 0, 0).
      const Engine::Vec3 axis = Engine::Math::Normalize(Engine::Math::Cross(Engine::Math::Up, ball.lastDir));
      body->AddTorque(axis * (_config.Acseleration * dt), Engine::ForceMode::Acceleration);
      const Engine::Vec3 v = body->Velocity();
      const float speed = Engine::Math::Magnitude(v);
      // Scales the whole vector, so the direction stays: at speed 10 with a limit of 5 it is
      // halved.
      if (speed > _config.Speed) body->SetVelocity(v * (_config.Speed / speed));
    } else {
      // Outside a race balls are held still, though their timers and targets above keep running.
      body->SetVelocity(Engine::Vec3(0.0f));
    }
  }
}
