// Making the Bullet shapes, bodies and collision objects for the entries Flush()
// found dirty, and putting a body's settings onto it.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/WorldState.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Detail {

namespace {

// Every object joins with the same group and mask, so that Bullet's own group
// tests always pass and PairFilter alone decides.
constexpr int AllGroups = btBroadphaseProxy::AllFilter;

// In world units, since BuildShape bakes the scale into the vertices first: a mesh scaled tenfold
// keeps the same skin.
constexpr btScalar MeshSkin = 0.02f;

// A negative scale is a mirror, which leaves boxes, spheres and capsules unchanged, so only its
// size counts for them: (-2, 1, 1) becomes (2, 1, 1).
Vec3 AbsScale(const Transform& t) { return glm::abs(t.LossyScale()); }

}  // namespace

// Rebuilds the collider's Bullet shape from its geometry and world scale. The old shape is freed
// here while a compound or an own object may still hold a raw pointer to it, so BuildBody or
// BuildOwnObject has to follow before Bullet uses that object again. A mesh that can't be used
// leaves Shape null.
void WorldState::BuildShape(ColliderEntry& entry) {
  entry.ShapeDirty = false;
  // The shape goes before the mesh data because a triangle shape points into Mesh.
  entry.Shape.reset();
  entry.Mesh.reset();
  const Collider& collider = *entry.Component;
  const Transform& t = collider.GetTransform();
  const ColliderGeometry g = collider.Geometry();
  const Vec3 scale = AbsScale(t);
  // Kept with its sign, unlike the scale above: a mesh bakes the sign into its vertices, so a flip
  // alone makes a different shape.
  entry.SyncedScale = t.LossyScale();
  entry.IsMesh = g.Shape == ColliderGeometry::Kind::Mesh;
  // A lower bound for half extents and radii, so that a zero size or scale still gives Bullet a
  // shape with some volume.
  constexpr float Smallest = 1e-4f;
  switch (g.Shape) {
    case ColliderGeometry::Kind::Box: {
      // Size is the full edge length and Bullet wants half. Size (2, 0.1, 4) with scale (1, 1,
      // -0.5) gives (1, 0.05, 1).
      const Vec3 half = glm::max(glm::abs(g.Size) * scale * 0.5f, Vec3(Smallest));
      // For half extents (1, 0.05, 1) the margin set below is 0.2 * 0.05 = 0.01 instead of 0.04.
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // A thin plank must keep its thickness: the margin lives inside the box.
      box->setMargin(std::min(btScalar(0.04), btScalar(0.2f * std::min({half.x, half.y, half.z}))));
      entry.Shape = std::move(box);
      break;
    }
    case ColliderGeometry::Kind::Sphere: {
      // A Bullet sphere can't be stretched, so the largest scale wins: radius 0.5 under scale (1,
      // 2, 3) becomes 1.5.
      const float r = std::max(std::abs(g.Radius) * std::max({scale.x, scale.y, scale.z}), Smallest);
      entry.Shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ColliderGeometry::Kind::Capsule: {
      // The clamp also keeps scale[axis] below within its three components.
      const int axis = std::clamp(g.Axis, 0, 2);
      // The radius grows with the larger of the two scales across the axis; the scale along the
      // axis goes into the length alone.
      const float across = axis == 0   ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
      const float r = std::max(std::abs(g.Radius) * across, Smallest);
      // Height runs from tip to tip, while Bullet wants the distance between the centres of the
      // two caps. Height 2 and radius 0.5 at scale 1 give 2 - 1 = 1. A height below twice the
      // radius gives 0, which is a plain sphere.
      const float length = std::max(std::abs(g.Height) * scale[axis] - 2.0f * r, 0.0f);
      if (axis == 0) {
        entry.Shape = std::make_unique<btCapsuleShapeX>(r, length);
      } else if (axis == 1) {
        entry.Shape = std::make_unique<btCapsuleShape>(r, length);
      } else {
        entry.Shape = std::make_unique<btCapsuleShapeZ>(r, length);
      }
      break;
    }
    case ColliderGeometry::Kind::Mesh: {
      static const std::vector<Vec3> noVertices;
      static const std::vector<int> noTriangles;
      const auto& vertices = g.Vertices != nullptr ? *g.Vertices : noVertices;
      const auto& triangles = g.Triangles != nullptr ? *g.Triangles : noTriangles;
      const std::string where = "MeshCollider on '" + collider.Object().Name() + "': ";
      // Leaving the switch here keeps Shape null, which BuildBody skips when it gathers children.
      if (vertices.empty() || triangles.empty()) {
        Log::Warning(where + "no triangles; it collides with nothing");
        break;
      }
      if (triangles.size() % 3 != 0) {
        Log::Error(where + "the triangle list has " + std::to_string(triangles.size()) +
                   " indices, not a multiple of 3; it collides with nothing");
        break;
      }
      // Bullet reads vertices straight through these indices, so one index out of range would make
      // it read outside the array. A single bad index therefore rejects the whole mesh.
      const auto bad = std::find_if(triangles.begin(), triangles.end(),
                                    [&](int i) { return i < 0 || static_cast<size_t>(i) >= vertices.size(); });
      if (bad != triangles.end()) {
        Log::Error(where + "triangle index " + std::to_string(*bad) + " is outside the " +
                   std::to_string(vertices.size()) + " vertices; it collides with nothing");
        break;
      }
      // Bullet keeps pointers to the vertex and index arrays instead of copying them, so the entry
      // owns its own copies, which live as long as the shape.
      auto mesh = std::make_unique<MeshData>();
      const Vec3 signedScale = t.LossyScale();
      mesh->Vertices.reserve(vertices.size() * 3);
      for (const Vec3& v : vertices) {
        // Stored around the collider's centre with the signed scale applied, because a Bullet
        // transform carries no scale. Vertex (3, 1, 2) with centre (1, 1, 0) and scale (2, 2, -1)
        // becomes (4, 0, -2).
        const Vec3 s = (v - collider.Center()) * signedScale;
        mesh->Vertices.insert(mesh->Vertices.end(), {s.x, s.y, s.z});
      }
      mesh->Indices = triangles;
      // Takes the raw data pointers, so both vectors must be complete by now and must not grow
      // afterwards.
      mesh->Array = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(triangles.size() / 3), mesh->Indices.data(), static_cast<int>(3 * sizeof(int)),
          static_cast<int>(vertices.size()), mesh->Vertices.data(), static_cast<int>(3 * sizeof(btScalar)));
      // The constructor builds the bounding tree from the array at once; the flag asks for a
      // quantized tree.
      entry.Shape = std::make_unique<btBvhTriangleMeshShape>(mesh->Array.get(), true);
      // A thin skin lets resting contacts settle without the costly deep-penetration
      // solver on every triangle (about a third of a busy step); bodies rest on it.
      entry.Shape->setMargin(MeshSkin);
      // Moving the pointer leaves the MeshData where it is, so the addresses Bullet holds stay
      // valid.
      entry.Mesh = std::move(mesh);
      break;
    }
  }
  // OverlapCollector reads this pointer back to get from a touched shape to its collider, so the
  // entry must keep its address while the shape lives.
  if (entry.Shape != nullptr) entry.Shape->setUserPointer(&entry);
}

// Gathers the body's colliders into a fresh compound, works out mass and inertia, makes or updates
// the Bullet body, and adds it to the world. The body must be out of the world on entry, since it
// is added at the end without a check. The colliders' shapes must already be built.
void WorldState::BuildBody(BodyEntry& entry) {
  Rigidbody& rb = *entry.Component;
  const Transform& t = rb.GetTransform();
  const btTransform pose = ToBt(t.Position(), t.Rotation());
  const btTransform inverse = pose.inverse();
  const bool kinematic = rb.IsKinematic();

  entry.Compound = std::make_unique<btCompoundShape>(false);
  // The tag holds the union over the colliders that become children: layers 0 and 3 give bits 1 |
  // 8 = 9. A query uses it for a first coarse test and then checks the single collider.
  entry.Tag.LayerBits = 0;
  entry.Tag.CollidesWith = 0;
  const ColliderEntry* first = nullptr;
  for (ColliderEntry* c : entry.Colliders) {
    // The collider's pose seen from the body. Without rotation, a body at x = 5 and a collider at
    // x = 7 give x = 2. BuildOwnObject uses it to place followers.
    c->Relative = inverse * ColliderPose(*c);
    c->ChildIndex = -1;
    // The flag makes this warning appear once per collider, not at each rebuild.
    if (c->IsMesh && !c->Trigger && !kinematic && !c->WarnedDynamicMesh) {
      c->WarnedDynamicMesh = true;
      Log::Warning("MeshCollider on '" + c->Component->Object().Name() +
                   "': a mesh gives a dynamic body no shape; use boxes, spheres or capsules");
    }
    if (c->NeedsOwnObject()) {
      // Followers change with the body's kind; they are rebuilt after it.
      MarkDirty(*c);
      continue;
    }
    if (c->Shape == nullptr) continue;
    // Read before the child is added, so it is the index the new child gets: with two children
    // already in, it is 2.
    c->ChildIndex = entry.Compound->getNumChildShapes();
    entry.Compound->addChildShape(c->Relative, c->Shape.get());
    entry.Tag.LayerBits |= c->LayerBit();
    entry.Tag.CollidesWith |= c->CollidesWith;
    // The first collider that really became a child gives the whole body its friction and
    // bounciness below.
    if (first == nullptr) first = c;
  }
  // Always a compound, even around one shape: its tight test of each child's
  // bounds before the narrow phase saves more than the extra layer costs (measured
  // on a scattered plank field).
  btCollisionShape* shape = entry.Compound.get();

  // Bullet takes zero mass to mean immovable, so a dynamic body gets at least a tiny one.
  const float mass = kinematic ? 0.0f : std::max(rb.Mass(), 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    // A lone child uses its own shape's formula. Bullet's compound only estimates the inertia from
    // the box around its children, which is kept for two or more.
    if (entry.Compound->getNumChildShapes() == 1) {
      entry.Compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
    } else if (entry.Compound->getNumChildShapes() > 1) {
      entry.Compound->calculateLocalInertia(mass, inertia);
    } else {
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a half-metre ball's
    }
  }
  // The component's stored velocities seed a new body only. A rebuilt one stays the same Bullet
  // object and keeps the velocities it has.
  if (entry.Body == nullptr) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    entry.Body = std::make_unique<btRigidBody>(info);
    entry.Body->setLinearVelocity(ToBt(rb._velocity));
    entry.Body->setAngularVelocity(ToBt(rb._angularVelocity));
  } else {
    // The body's former compound was freed when the new one was made above, so its pointer must be
    // replaced here.
    entry.Body->setCollisionShape(shape);
    entry.Body->setMassProps(mass, inertia);
  }
  btRigidBody& body = *entry.Body;
  body.updateInertiaTensor();
  // Bullet marks a body of zero mass as static. That mark has to go, or a kinematic body would be
  // handled as one that can't move.
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  // Must be set before addRigidBody, which would otherwise overwrite the gravity ApplySettings
  // chose with the world's.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setWorldTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms, so an
  // old value here would look like a sudden fast move.
  body.setInterpolationWorldTransform(pose);
  body.setFriction(first != nullptr ? first->Component->Friction() : 0.6f);
  body.setRestitution(first != nullptr ? first->Component->Bounciness() : 0.0f);
  // A kinematic body may fall asleep when it stands still; whatever moves it wakes
  // it (SyncFromScene), so it never stays behind.
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0);
  // Fast small bodies sweep instead of passing through thin things.
  btVector3 lo, hi;
  if (!kinematic && entry.Compound->getNumChildShapes() > 0) {
    btTransform identity;
    identity.setIdentity();
    shape->getAabb(identity, lo, hi);
    const btVector3 size = hi - lo;
    const btScalar smallest = std::min({size.x(), size.y(), size.z()});
    // If the smallest side of the bounds is 0.2, the body sweeps once it moves more than 0.1 in a
    // step, using a sphere of radius 0.08 that fits inside it.
    body.setCcdMotionThreshold(smallest * 0.5f);
    body.setCcdSweptSphereRadius(smallest * 0.4f);
  } else {
    // Zero turns the sweep off.
    body.setCcdMotionThreshold(0);
  }
  entry.Kinematic = kinematic;
  entry.Tag.Kind = kinematic ? Motion::Kinematic : Motion::Dynamic;
  body.setUserPointer(&entry.Tag);
  entry.DampingDt = 0.0f;  // worked out again at the next step
  // Must be cleared before ApplySettings, which returns at once for a dirty entry. Kinematic is
  // set above for the same reason: ApplySettings reads it.
  entry.Dirty = false;
  ApplySettings(entry);
  World->addRigidBody(&body, AllGroups, AllGroups);
  entry.InWorld = true;
  // Records the matrices this build used, for the body and for its colliders.
  entry.SyncedMatrix = t.LocalToWorld();
  for (ColliderEntry* c : entry.Colliders) c->SyncedMatrix = c->Component->GetTransform().LocalToWorld();
}

// Gives a collider its own collision object instead of a place in a compound: a static one, or a
// follower that moves with its body. Shape must be set, because Bullet asks it for bounds when the
// object is added. For a follower, BuildBody has to run first, since it sets Relative and the
// body's pose and kind.
void WorldState::BuildOwnObject(ColliderEntry& entry) {
  // Taking the object out drops its broadphase proxy and cached pairs, so that adding it again
  // pairs it afresh under its new flags and shape.
  if (entry.OwnInWorld) {
    World->removeCollisionObject(entry.Own.get());
    entry.OwnInWorld = false;
  }
  if (entry.Own == nullptr) entry.Own = std::make_unique<btCollisionObject>();
  btCollisionObject& object = *entry.Own;
  object.setCollisionShape(entry.Shape.get());
  BodyEntry* body = entry.Body;
  int flags = body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  // Contacts are still found, which CollectContacts needs for trigger events, but they push
  // nothing.
  if (entry.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  object.setCollisionFlags(flags);
  // A follower is placed from the Bullet body, not from the scene: body at x = 5 and Relative x =
  // 2 give x = 7.
  const btTransform pose =
      body != nullptr && body->Body != nullptr ? body->Body->getWorldTransform() * entry.Relative : ColliderPose(entry);
  object.setWorldTransform(pose);
  object.setInterpolationWorldTransform(pose);
  object.setFriction(entry.Component->Friction());
  object.setRestitution(entry.Component->Bounciness());
  // Statics sleep so that Bullet skips their pairs with sleeping bodies; a follower
  // sleeps and wakes with its body (SyncFromScene).
  object.forceActivationState(body != nullptr && body->Body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
  entry.Tag.Body = body;
  // A set Collider tells QueryFilter that this object is one collider, so its Trigger flag can
  // decide for the whole object.
  entry.Tag.Collider = &entry;
  entry.Tag.Trigger = entry.Trigger;
  // A trigger takes over its body's kind, while a solid follower counts as kinematic.
  entry.Tag.Kind = body == nullptr ? Motion::Static : (entry.Trigger ? body->Tag.Kind : Motion::Kinematic);
  entry.Tag.LayerBits = entry.LayerBit();
  entry.Tag.CollidesWith = entry.CollidesWith;
  object.setUserPointer(&entry.Tag);
  World->addCollisionObject(&object, AllGroups, AllGroups);
  entry.OwnInWorld = true;
  entry.SyncedMatrix = entry.Component->GetTransform().LocalToWorld();
}

// Puts constraints, mass and gravity onto an existing body without rebuilding it. A dirty entry is
// left alone because BuildBody calls this itself once it has cleared the flag.
void WorldState::ApplySettings(BodyEntry& entry) {
  if (entry.Body == nullptr || entry.Dirty) return;
  Rigidbody& rb = *entry.Component;
  btRigidBody& body = *entry.Body;
  const RigidbodyConstraints c = rb.Constraints();
  // Bullet multiplies motion by these factors, so a frozen axis is 0 and a free one 1: freezing
  // position Y gives (1, 0, 1).
  auto freeAxis = [&](RigidbodyConstraints flag) { return HasAny(c, flag) ? btScalar(0) : btScalar(1); };
  const btVector3 linear(freeAxis(RigidbodyConstraints::FreezePositionX),
                         freeAxis(RigidbodyConstraints::FreezePositionY),
                         freeAxis(RigidbodyConstraints::FreezePositionZ));
  const btVector3 angular(freeAxis(RigidbodyConstraints::FreezeRotationX),
                          freeAxis(RigidbodyConstraints::FreezeRotationY),
                          freeAxis(RigidbodyConstraints::FreezeRotationZ));
  body.setLinearFactor(linear);
  body.setAngularFactor(angular);
  // The factors limit later impulses but leave the present velocity, so a frozen axis would keep
  // drifting. With Y frozen, (3, -2, 0) loses its fall.
  body.setLinearVelocity(body.getLinearVelocity() * linear);
  body.setAngularVelocity(body.getAngularVelocity() * angular);
  if (!entry.Kinematic) {
    const float mass = std::max(rb.Mass(), 1e-6f);
    // Bullet stores 1 / mass by this same division, so an unchanged mass compares equal and the
    // inertia work is skipped, as it is right after BuildBody.
    if (body.getInvMass() != btScalar(1) / mass) {
      // The fallback without children is a solid ball of radius 0.5: 0.4 * mass * 0.25 = 0.1 *
      // mass.
      btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
      if (entry.Compound != nullptr && entry.Compound->getNumChildShapes() == 1) {
        entry.Compound->getChildShape(0)->calculateLocalInertia(mass, inertia);
      } else if (entry.Compound != nullptr && entry.Compound->getNumChildShapes() > 1) {
        entry.Compound->calculateLocalInertia(mass, inertia);
      }
      body.setMassProps(mass, inertia);
      body.updateInertiaTensor();
    }
  }
  // Comes after the mass, since Bullet turns this acceleration into a force with the mass it holds
  // at that moment.
  body.setGravity(rb.UseGravity() ? ToBt(Gravity) : btVector3(0, 0, 0));
}

// Moves the body at once and leaves its velocities as they are. Both transforms change together so
// that Bullet sees no motion between them.
void WorldState::Teleport(BodyEntry& entry, const btTransform& pose) {
  if (entry.Body == nullptr) return;
  btRigidBody& body = *entry.Body;
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  // A sleeping dynamic body would otherwise hang at the new place, even with nothing under it.
  if (!entry.Kinematic) body.activate(true);
  // Refreshes the broadphase bounds now, so that queries made before the next step find the body
  // at its new place.
  if (entry.InWorld) World->updateSingleAabb(&body);
}

}  // namespace Engine::Detail
