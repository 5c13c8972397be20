// Inside the physics layer only: the Bullet objects behind the components, and
// the bookkeeping that ties them to scene objects. No header outside
// engine/physics includes this one.
//
// How colliders map onto Bullet: the box, sphere and capsule colliders of a body
// are the children of its compound shape; triggers and meshes always get a
// collision object of their own (a trigger must push nothing, and Bullet's
// no-response flag is per object), which follows its body if it has one. Every
// leaf shape's user pointer is its ColliderEntry, every collision object's user
// pointer its ObjectTag.
//
// Changes are lazy: an entry that is marked dirty is taken out of the Bullet world
// at once and rebuilt by Flush(), which every step and query runs first.
#pragma once

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapePairs.h"

namespace Engine {
class PhysicsWorld;
class Scene;
class Transform;
}  // namespace Engine

namespace Engine::Detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 ToVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat ToQuat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Touching closer than this counts as touching.
inline constexpr float ContactOffset = 0.01f;
// Seconds a body stays slower than its sleeping speeds before it falls asleep.
inline constexpr float RestBeforeSleep = 0.5f;

enum class Motion : uint8_t { Static, Kinematic, Dynamic };

struct BodyEntry;
struct ColliderEntry;

struct ObjectTag {
  BodyEntry* Body = nullptr;          // the body it is, or follows
  ColliderEntry* Collider = nullptr;  // set on a collider's own object
  Motion Kind = Motion::Static;       // as the pair rules see it
  bool Trigger = false;
  uint32_t LayerBits = 0;     // the layers of its colliders
  uint32_t CollidesWith = 0;  // the layers any of them collides with
};

struct MeshData {
  std::vector<btScalar> Vertices;  // x, y, z each, scaled
  std::vector<int> Indices;
  std::unique_ptr<btTriangleIndexVertexArray> Array;
};

struct ColliderEntry {
  Collider* Component = nullptr;
  uint32_t Serial = 0;  // never reused, so a pair remembered from the last step cannot name a new collider
  size_t Index = 0;     // in WorldState::Colliders
  BodyEntry* Body = nullptr;
  int Layer = 0;
  uint32_t CollidesWith = 0;
  bool Trigger = false;
  bool IsMesh = false;
  bool Dirty = true;       // out of the Bullet world until Flush
  bool ShapeDirty = true;  // its shape must be made again
  bool OwnerDirty = true;  // its body must be looked up again
  bool WarnedDynamicMesh = false;
  std::unique_ptr<btCollisionShape> Shape;  // null when its geometry is unusable
  std::unique_ptr<MeshData> Mesh;
  std::unique_ptr<btCollisionObject> Own;  // statics, triggers and meshes
  ObjectTag Tag;                           // of Own
  bool OwnInWorld = false;
  int ChildIndex = -1;                  // in its body's compound
  btTransform Relative;                 // its frame (centre included) in its body's frame
  std::vector<const Transform*> Chain;  // its object up to its body's object (or the root)
  Mat4 SyncedMatrix{0.0f};
  Vec3 SyncedScale{1.0f};

  uint32_t LayerBit() const { return PhysicsLayers::MaskOf(Layer); }
  bool NeedsOwnObject() const { return Body == nullptr || Trigger || IsMesh; }
};

struct BodyEntry {
  Rigidbody* Component = nullptr;
  size_t Index = 0;  // in WorldState::Bodies
  std::unique_ptr<btRigidBody> Body;
  std::unique_ptr<btCompoundShape> Compound;
  ObjectTag Tag;
  std::vector<ColliderEntry*> Colliders;  // attached: compound children and followers
  bool Dirty = true;
  bool InWorld = false;
  bool Kinematic = false;    // as built
  bool MovedByCode = false;  // a kinematic move to write back after the step
  Mat4 SyncedMatrix{0.0f};
  Vec3 VelocityBeforeStep{0.0f};
  Vec3 PendingAcceleration{0.0f};
  Vec3 PendingAngularAcceleration{0.0f};
  float DampingDt = 0.0f;  // the step length the damping was worked out for
  float DampingDrag = -1.0f;
  float DampingAngularDrag = -1.0f;
};

// Allows a pair into the broadphase when the layers collide, they are not parts of
// one body, and there is something to report or push: a dynamic body, or a trigger
// with a body on either side.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

struct PendingEvent {
  enum class Kind { Collision, TriggerEnter, TriggerExit };
  Kind Type = Kind::Collision;
  ComponentHandle<Engine::Collider> Self;
  ObjectHandle SelfObject;
  ObjectHandle BodyObject;  // the body's object when it is another
  ComponentHandle<Engine::Collider> Other;
  Collision Record;  // collisions only
};

struct TouchingPair {
  uint32_t A = 0;  // the lower serial
  uint32_t B = 0;
  bool Trigger = false;
  friend bool operator<(const TouchingPair& x, const TouchingPair& y) { return x.A != y.A ? x.A < y.A : x.B < y.B; }
  friend bool operator==(const TouchingPair& x, const TouchingPair& y) { return x.A == y.A && x.B == y.B; }
};

struct WorldState {
  WorldState(PhysicsWorld& owner, Scene& scene, PhysicsLayers layers);
  // Bullet's pools of contact manifolds and collision algorithms are written
  // through when the world is made, so their size is paid in page faults at every
  // start (4096 each by default: a fifth of a headless start). Our shipped courses
  // peak near 90 manifolds and the 12-runner, 200-plank bench course near 220;
  // past the pools Bullet allocates from the heap, with the same results.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
  }
  ~WorldState();
  WorldState(const WorldState&) = delete;
  WorldState& operator=(const WorldState&) = delete;

  // Components joining and leaving.
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void ColliderChanged(ColliderEntry& entry);
  void KinematicChanged(BodyEntry& entry);
  // Mass, drag, gravity and constraints, straight onto the Bullet body.
  void ApplySettings(BodyEntry& entry);
  void Teleport(BodyEntry& entry, const btTransform& pose);
  // The body `collider` belongs to, looked up now.
  BodyEntry* FindOwner(const Collider& collider, std::vector<const Transform*>* chain) const;

  // Structure.
  void Flush();
  void MarkDirty(ColliderEntry& entry);
  void MarkDirty(BodyEntry& entry);
  void BuildShape(ColliderEntry& entry);
  void BuildBody(BodyEntry& entry);
  void BuildOwnObject(ColliderEntry& entry);
  void WakeTouching(const btCollisionObject* object);
  btTransform ColliderPose(const ColliderEntry& entry) const;
  // The collider a contact or query result names: a compound's child by index,
  // or the object's own collider.
  ColliderEntry* Leaf(const btCollisionObject* object, int childIndex) const;

  // The step.
  void SyncFromScene();
  void Step(float dt);
  void CollectContacts();
  void SyncToScene();
  void DeliverEvents();
  void QueueCollision(const ColliderEntry& self, const ColliderEntry& other, const btPersistentManifold& manifold,
                      bool selfIsBody0);
  void QueueTrigger(PendingEvent::Kind kind, const ColliderEntry& self, const ColliderEntry& other);

  PhysicsWorld& Owner;
  Scene& TheScene;
  PhysicsLayers Layers;
  Vec3 Gravity{0.0f, -9.81f, 0.0f};
  float LastDt = 1.0f / 60.0f;

  btDefaultCollisionConfiguration Config{PoolSizes()};
  ShapePairs Pairs;  // before the dispatcher, which points into it
  btCollisionDispatcher Dispatcher;
  btDbvtBroadphase Broadphase;
  btSequentialImpulseConstraintSolver Solver;
  std::unique_ptr<btDiscreteDynamicsWorld> World;
  PairFilter Filter;
  btEmptyShape NoShape;  // what a body holds while its compound is being remade

  std::vector<std::unique_ptr<BodyEntry>> Bodies;
  std::vector<std::unique_ptr<ColliderEntry>> Colliders;
  std::unordered_map<uint32_t, ColliderEntry*> BySerial;
  uint32_t NextSerial = 1;
  bool StructureDirty = false;

  std::vector<TouchingPair> Touching;  // sorted
  std::vector<PendingEvent> Events;
};

}  // namespace Engine::Detail
