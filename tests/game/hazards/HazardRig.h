// A small race course for the hazard and pickup tests: the race core's rig
// (real scene, Bullet world, flat ground, characters spawned by their template)
// plus builders for balls, obstacles, walls and the runner's knockdown sensor.
#pragma once

#include <functional>
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/hazards/HazardTemplates.h"
#include "game/hazards/KnockdownSensor.h"
#include "game/scene_bridges/PhysicsListeners.h"
#include "tests/game/race/RaceCoreRig.h"

namespace Tests {

class HazardRig : public RaceCoreRig {
 public:
  static constexpr int ObstacleLayer = 8;
  static constexpr int BallLayer = 9;
  static constexpr int KnockTriggerLayer = 14;

  // Whole frames (systems, then physics) until `done` holds, checked after each
  // frame; the time it took, or a negative number when it never held.
  float RunUntil(const std::function<bool()>& done, float seconds) {
    for (int frame = 1; frame * Dt <= seconds; ++frame) {
      Frame();
      if (done()) return frame * Dt;
    }
    return -1.0f;
  }

  // A competitor with the knockdown sensor the shipped character carries.
  Runner AddRunner(const std::string& name, const Engine::Vec3& at, int id) {
    Runner r = AddCharacter(name, at);
    MakeCompetitor(r, id);
    auto& sensor = r.Object->AddComponent<KnockdownSensor>();
    sensor.EntityInit(r.Entity, World, true);
    return r;
  }

  struct BallParts {
    Engine::Ecs::Entity Entity;
    Engine::SceneObject* Object = nullptr;
    Engine::Rigidbody* Body = nullptr;
    Ball& Data() const { return Entity.Get<Ball>(); }
  };
  // A heavy ball on the ball layer resting on the ground, facing `forward`.
  BallParts AddBall(const Engine::Vec3& at, const Engine::Vec3& forward = {0.0f, 0.0f, 1.0f}) {
    BallParts b;
    Engine::SceneObject& o = Scene.Objects.CreateObject("Ball", Container, false);
    o.SetLayer(BallLayer);
    o.GetTransform().SetPositionAndRotation(at, Engine::Math::LookRotation(forward));
    b.Body = &o.AddComponent<Engine::Rigidbody>();
    b.Body->SetMass(20.0f);
    o.AddComponent<Engine::SphereCollider>().SetRadius(0.6f);
    auto& rb = o.AddComponent<Modules::UPhysics::RigidbodyRef>();
    rb._rb = b.Body;
    auto& listener = o.AddComponent<Modules::UPhysics::CollisionListener>();
    auto& t = o.AddComponent<BallTemplate>();
    t._components = {&rb, &listener};
    o.SetActive(true);
    b.Object = &o;
    b.Entity = Spawn(t);
    return b;
  }

  // A wall of the level's "Wall" layer, 3 m high, centred at (x, z).
  Engine::SceneObject& AddWall(float x, float z, const Engine::Vec3& size) {
    return Scene.AddBox("Wall", {x, 1.5f, z}, {size.x, 3.0f, size.z}, WallLayer);
  }
};

}  // namespace Tests
