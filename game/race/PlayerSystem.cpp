/*
 * Turns the held pointer into a joystick direction and strength, then drives the body of each
 * player character with them. JoystickStep runs once per frame, before the characters move, and
 * leaves newDir and velocityDiffMult for Move to read; its result decides whether the character is
 * turned. Move also keeps Grounded and FlyTimer, and PlankSystem drops the stack of a character
 * that is not grounded.
 */
#include "game/race/PlayerSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/race/RaceScene.h"

namespace {

constexpr int WalkableLayer = 0;

Engine::Vec2 NormalisedPointer() {
  const Engine::Input& input = Engine::MainInput();
  const Engine::Vec2 p = input.PointerPosition();
  // At least 1, so a screen size of zero cannot cause a division by zero.
  const float w = static_cast<float>(std::max(1, input.ScreenWidth()));
  const float h = static_cast<float>(std::max(1, input.ScreenHeight()));
  return {p.x / w, p.y / h};
}

}  // namespace

void PlayerSystem::Run() {
  const bool steering = JoystickStep();
  const float dt = _time->DeltaTime;
  for (int i : _players->Iterate()) Move(i, steering, dt);
}

bool PlayerSystem::JoystickStep() {
  if (_hold->IsEmpty()) {
    lastFrameHold = false;
    return false;
  }
  const Engine::Vec2 p = NormalisedPointer();
  if (!lastFrameHold) {
    // The first touch only places the joystick.
    holdOrigin = p;
    lastFrameHold = true;
    return false;
  }
  Engine::Vec2 d = p - holdOrigin;
  float length = glm::length(d);
  if (_config.FloatingJoystick && length > _config.MaxFloatingDistance) {
    // Drags the origin after the pointer so that a reversal responds quickly. With a maximum of
    // 0.2 and a pull of 0.5, the origin moves 0.3 and the pull becomes 0.2.
    holdOrigin += d / length * (length - _config.MaxFloatingDistance);
    d = p - holdOrigin;
    length = glm::length(d);
  }
  // Also keeps a zero length away from the division below, as long as the dead zone is not
  // negative.
  if (length <= _config.DeadZoneOfJoystick) return false;
  newDir = d / length;
  // Strength grows with the pull up to 1: with a MaxZone of 0.1, a pull of 0.05 gives 0.5 and one
  // of 0.3 gives 1. The dead zone must not exceed MaxZone, or std::clamp is undefined.
  velocityDiffMult =
      std::clamp(length, _config.DeadZoneOfJoystick, _config.MaxZoneOfJoystick) / _config.MaxZoneOfJoystick;
  return true;
}

bool PlayerSystem::TestGround(const Character& character) const {
  const Engine::SceneObject* sensor = character.SensorOrigin.Get();
  if (sensor == nullptr) return false;
  Engine::PhysicsWorld* physics = Engine::PhysicsWorld::For(sensor->GetScene());
  if (physics == nullptr) return false;
  const auto hits = physics->RaycastAll(sensor->GetTransform().Position(), -Engine::Math::Up, GroundRayLength);
  return std::any_of(hits.begin(), hits.end(), [](const Engine::RaycastHit& hit) {
    return hit.Object != nullptr && hit.Object->Layer() == WalkableLayer;
  });
}

void PlayerSystem::Move(int i, bool steering, float dt) {
  Character& character = _players->Get4(i);
  Engine::Rigidbody* body = character.Rigidbody.Get();
  if (body == nullptr) return;
  Engine::Vec3 v = body->Velocity();
  if (_gameplay->IsEmpty()) {
    // Outside play the character stops sideways but keeps its vertical speed, so it can still
    // fall.
    body->SetVelocity({0.0f, v.y, 0.0f});
    return;
  }

  Engine::Ecs::Entity entity = _players->GetEntity(i);
  const bool geysered = entity.Has<Geysered>();
  // A knocked-down body is left to physics; Grounded and FlyTimer keep their last values
  // meanwhile.
  if (entity.Has<Knockdown>()) return;

  const bool grounded = TestGround(character);
  character.Grounded = grounded;
  if (grounded) {
    if (character.FlyTimer > LandingDustAfter) {
      if (Engine::ParticleEffect* smoke = character.Smoke.Get()) smoke->Play();
    }
    character.FlyTimer = 0.0f;
  } else {
    character.FlyTimer += dt;
  }

  const bool boosted = entity.Has<Boosted>();
  const float force = boosted ? _config.BoostedMovementForce : _config.MovementForce;
  const Engine::Vec3 direction{newDir.x, 0.0f, newDir.y};
  if (steering) {
    if (Engine::Transform* t = RaceScene::TransformOf(_players->Get3(i))) {
      t->SetRotation(Engine::Math::LookRotation(direction));
    }
  }
  body->SetVelocity(body->Velocity() + direction * (dt * force * velocityDiffMult * _config.Acseleration));

  // Read again because the push above has changed it; the limit must apply to the new speed.
  v = body->Velocity();
  const Engine::Vec3 h{v.x, 0.0f, v.z};
  const bool held = !_hold->IsEmpty();
  if (geysered && !held) {
    // The geyser lifts the character straight up.
    body->SetVelocity({0.0f, v.y, 0.0f});
    body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation | Engine::RigidbodyConstraints::FreezePositionX |
                         Engine::RigidbodyConstraints::FreezePositionZ);
    return;
  }
  // Lifts the sideways freeze that the geyser branch set on an earlier frame; without this the
  // character could not move along x or z again.
  body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
  float limit = boosted ? _config.BoostedSpeed : _config.Speed;
  if ((!geysered && !grounded) || (geysered && held)) limit = AirborneSpeedCap;
  const float speed = glm::length(h);
  // Only horizontal speed is limited, so jumps and falls keep theirs: at a limit of 5, (6, 8)
  // along x and z becomes (3, 4).
  if (speed > limit) body->SetVelocity({h.x * limit / speed, v.y, h.z * limit / speed});
}
