// A scene with a navigation world (and, on request, a physics world), level
// geometry made of box colliders under one "Level" object, and a frame loop in
// the main loop's order.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nav/NavGeometrySource.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace Tests {

class NavRig {
 public:
  static constexpr float Dt = 1.0f / 60.0f;

  explicit NavRig(bool withPhysics = false) {
    if (withPhysics) Physics = std::make_unique<Engine::PhysicsWorld>(Objects);
    Nav = std::make_unique<Engine::NavWorld>(Objects);
  }
  ~NavRig() {
    Nav.reset();
    Physics.reset();
  }

  Engine::SceneObject& Level() {
    if (_level == nullptr) _level = &Objects.CreateObject("Level");
    return *_level;
  }

  // A static box of `size` centred at `center`.
  Engine::SceneObject& AddBox(const std::string& name, const Engine::Vec3& center, const Engine::Vec3& size,
                              int layer = 0, const Engine::Quat& rotation = Engine::Math::Identity) {
    Engine::SceneObject& o = Objects.CreateObject(name, &Level());
    o.SetLayer(layer);
    o.GetTransform().SetPositionAndRotation(center, rotation);
    o.AddComponent<Engine::BoxCollider>().SetSize(size);
    return o;
  }
  // 30 x 12 m of flat ground whose top is at y = 0.
  void AddGround() { AddBox("Ground", {0.0f, -0.5f, 0.0f}, {30.0f, 1.0f, 12.0f}); }

  std::shared_ptr<const Engine::NavMesh> Bake() {
    std::shared_ptr<const Engine::NavMesh> mesh = Engine::NavMesh::Build(Engine::CollectNavGeometry(Level()));
    Nav->SetMesh(mesh);
    return mesh;
  }

  Engine::NavMeshAgent& AddAgent(const std::string& name, const Engine::Vec3& position, float speed = 4.0f,
                                 float acceleration = 40.0f) {
    Engine::SceneObject& o = Objects.CreateObject(name, nullptr, false);
    o.GetTransform().SetPosition(position);
    auto& agent = o.AddComponent<Engine::NavMeshAgent>();
    agent.SetSpeed(speed);
    agent.SetAcceleration(acceleration);
    o.SetActive(true);
    return agent;
  }

  void Frame() {
    Objects.RunFixedUpdate();
    if (Physics) Physics->FixedStep(Dt);
    Objects.RunUpdate();
    if (Nav) Nav->Update(Dt);
    Objects.RunRoutinesAndTweens();
    Objects.EndOfFrame();
  }
  // Runs frames until `done` holds (checked before each frame) or `seconds` pass;
  // returns the time it took, or a negative number when it never held.
  float RunUntil(const std::function<bool()>& done, float seconds) {
    for (int frame = 0; frame * Dt <= seconds; ++frame) {
      if (done()) return frame * Dt;
      Frame();
    }
    return -1.0f;
  }
  void Run(float seconds) {
    RunUntil([] { return false; }, seconds);
  }

  Engine::Scene Objects;
  std::unique_ptr<Engine::PhysicsWorld> Physics;
  std::unique_ptr<Engine::NavWorld> Nav;

 private:
  Engine::SceneObject* _level = nullptr;
};

inline float FlatDistance(const Engine::Vec3& a, const Engine::Vec3& b) {
  return Engine::Math::Distance(Engine::Vec3(a.x, 0.0f, a.z), Engine::Vec3(b.x, 0.0f, b.z));
}

}  // namespace Tests
