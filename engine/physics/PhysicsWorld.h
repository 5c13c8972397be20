// The rigid-body world of one scene, on Bullet: it holds the scene's bodies and
// colliders (they join and leave it by themselves as they are enabled and
// disabled), steps them, answers ray, sweep and overlap queries, and reports
// contact and trigger events to the scene's components.
//
// The main loop runs one FixedStep(dt) per fixed step, right after the scene's
// fixed-step callbacks. It is, in order:
//   SyncFromScene()  structural changes, then objects moved by code (kinematic
//                    bodies move, dynamic ones teleport, static colliders follow)
//   Step(dt)         the simulation, and which collider pairs touch now
//   SyncToScene()    moving dynamic bodies write their pose to their objects
//   DeliverEvents()  contact-begin and trigger enter/exit callbacks on both sides
// Queries see the world as of the last step, plus colliders added since.
//
// Events: a pair of colliders that touches in a step and did not in the one before
// begins a contact (when a dynamic body is on either side) or enters a trigger
// (when either is a trigger and a body, kinematic or not, is on either side); a
// trigger pair that stops touching exits. Each side's object hears it, and so does
// its body's object when that is another. Pairs come in the order their colliders
// joined the world. A collider that leaves the world (disabled, deactivated,
// destroyed) gets no exit, and events still queued for it are dropped.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Scene;
class Collider;
class Rigidbody;
namespace Detail {
struct WorldState;
}

// Whether queries report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

class PhysicsWorld {
 public:
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // One world per scene. Enabled bodies and colliders already in the scene join it.
  explicit PhysicsWorld(Scene& scene, PhysicsLayers layers = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world of `scene`; null when it has none.
  static PhysicsWorld* For(const Scene& scene);

  Scene& GetScene() const;
  const PhysicsLayers& Layers() const;
  void SetLayers(PhysicsLayers layers);
  // (0, -9.81, 0) unless changed.
  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);

  void FixedStep(float dt);
  void SyncFromScene();
  void Step(float dt);
  void SyncToScene();
  void DeliverEvents();

  // Queries. A mask of std::nullopt means the layers' default raycast set. Zero
  // length directions hit nothing; rays starting inside a collider do not hit it.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                                    std::optional<uint32_t> layerMask = std::nullopt,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  // One hit per collider, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                                     std::optional<uint32_t> layerMask = std::nullopt,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider that overlaps the sphere, in no particular order.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                       std::optional<uint32_t> layerMask = std::nullopt,
                                       QueryTriggers triggers = QueryTriggers::Collide);
  // Every collider that overlaps the box, rotated by `rotation`.
  std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation = Math::Identity,
                                    std::optional<uint32_t> layerMask = std::nullopt,
                                    QueryTriggers triggers = QueryTriggers::Collide);
  // A sphere swept along `direction`; one hit per collider, nearest first.
  // Colliders the sphere overlaps where it starts come first, at distance 0 with
  // the start as their point; so a sweep of length 0 lists the initial overlaps.
  std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                        std::optional<uint32_t> layerMask = std::nullopt,
                                        QueryTriggers triggers = QueryTriggers::Collide);

  // For tests, tools and benchmarks.
  size_t BodyCount() const;
  size_t ColliderCount() const;
  size_t AwakeBodyCount() const;

  Detail::WorldState& State() { return *_state; }

 private:
  std::unique_ptr<Detail::WorldState> _state;
};

}  // namespace Engine
