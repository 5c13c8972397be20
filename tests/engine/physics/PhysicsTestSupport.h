// Shared pieces of the physics tests: a scene with its physics world, quick
// makers for grounds, balls and boxes, and a component that writes down the
// contact and trigger events it receives.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Tests {

// Gives a test one object that holds a clock, a scene manager and a physics world over the
// manager's scene. The makers put objects with colliders into that scene, and Steps then advances
// the world in fixed ticks of this length. An EventRecorder sits on an object as a component and
// appends a line per event to a log the test owns, so recorders that share one log also show the
// order of delivery.
inline constexpr float Dt = 1.0f / 60.0f;

// Writes "<name>.Collision(<other object>)", "<name>.TriggerEnter(<other object>)"
// and "<name>.TriggerExit(<other object>)", and keeps the last contact record.
class EventRecorder : public Engine::SceneComponent {
 public:
  // Without a log the recorder writes no lines but still counts collisions and keeps the last
  // record.
  EventRecorder() = default;
  // The log is borrowed, so it must outlive every event the recorder receives.
  EventRecorder(std::vector<std::string>* log, std::string name) : Log(log), Name(std::move(name)) {}

  void OnCollisionEnter(const Engine::Collision& c) override {
    LastCollision = c;
    ++Collisions;
    Note("Collision", c.Collider ? c.Collider->Object().Name() : "?");
  }
  void OnTriggerEnter(Engine::Collider& other) override { Note("TriggerEnter", other.Object().Name()); }
  void OnTriggerExit(Engine::Collider& other) override { Note("TriggerExit", other.Object().Name()); }

  std::vector<std::string>* Log = nullptr;
  std::string Name;
  // Empty until the first collision, so a test must be sure of a contact before it dereferences
  // this.
  std::optional<Engine::Collision> LastCollision;
  int Collisions = 0;

 private:
  void Note(const char* what, const std::string& other) {
    if (Log != nullptr) Log->push_back(Name + "." + what + "(" + other + ")");
  }
};

// The order of the members matters: each is built from the one before it, and destruction in
// reverse takes the physics world down while its scene still exists.
struct PhysicsRig {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& TheScene = Manager.GetScene();
  Engine::PhysicsWorld Physics{TheScene};

  Engine::SceneObject& Make(const std::string& name, const Engine::Vec3& position = Engine::Vec3(0.0f),
                            Engine::SceneObject* parent = nullptr, int layer = 0) {
    Engine::SceneObject& o = TheScene.CreateObject(name, parent);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(position);
    return o;
  }
  // A static slab whose top face is at `top`.
  Engine::SceneObject& Ground(float top = 0.0f, int layer = 0, const std::string& name = "Ground") {
    // The slab is 1 thick, so its centre lies half a unit below the top: top 0 gives a centre at
    // -0.5 and a slab from -1 to 0.
    Engine::SceneObject& o = Make(name, {0.0f, top - 0.5f, 0.0f}, nullptr, layer);
    o.AddComponent<Engine::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    return o;
  }
  Engine::SceneObject& Ball(const Engine::Vec3& position, float radius = 0.5f, int layer = 0,
                            const std::string& name = "Ball") {
    Engine::SceneObject& o = Make(name, position, nullptr, layer);
    o.AddComponent<Engine::SphereCollider>().SetRadius(radius);
    o.AddComponent<Engine::Rigidbody>();
    return o;
  }
  Engine::SceneObject& Box(const Engine::Vec3& position, const Engine::Vec3& size, bool body, int layer = 0,
                           const std::string& name = "Box") {
    Engine::SceneObject& o = Make(name, position, nullptr, layer);
    o.AddComponent<Engine::BoxCollider>().SetSize(size);
    if (body) o.AddComponent<Engine::Rigidbody>();
    return o;
  }
  void Steps(int count, float dt = Dt) {
    // FixedStep also delivers the events, so logs can be read as soon as this returns. At the
    // default dt, 60 steps are one simulated second.
    for (int i = 0; i < count; ++i) Physics.FixedStep(dt);
  }
  // The object must have a Rigidbody, as those from Ball do, and those from Box when body is true.
  static Engine::Rigidbody& BodyOf(Engine::SceneObject& o) { return *o.GetComponent<Engine::Rigidbody>(); }
  static float Y(const Engine::SceneObject& o) { return o.GetTransform().Position().y; }
};

}  // namespace Tests
