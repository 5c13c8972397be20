// One fixed step: reading what code moved, stepping Bullet and writing poses back.
#include <algorithm>
#include <cmath>

#include "engine/physics/WorldState.h"
#include "engine/scene/Scene.h"

namespace Engine::Detail {

namespace {

bool ChainIntact(const ColliderEntry& c) {
  const Transform* t = &c.Component->GetTransform();
  for (const Transform* expected : c.Chain) {
    if (t != expected) return false;
    t = t->Parent();
  }
  return c.Body != nullptr || t == nullptr;
}

bool ScaleChanged(const Vec3& a, const Vec3& b) {
  const Vec3 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z}) > 1e-5f * std::max(1.0f, std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)}));
}

bool PoseChanged(const btTransform& a, const btTransform& b) {
  constexpr btScalar Tolerance = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > Tolerance * Tolerance) return true;
  const btQuaternion qa = a.getRotation();
  const btQuaternion qb = b.getRotation();
  return std::abs(std::abs(qa.dot(qb)) - 1.0f) > Tolerance;
}

// Bullet damps by v *= (1 - d)^dt; this turns a drag coefficient into the d that
// makes a step lose drag × dt of the velocity at small values.
btScalar DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0;
  const double keep = 1.0 / (1.0 + static_cast<double>(drag) * dt);
  return static_cast<btScalar>(std::clamp(1.0 - std::pow(keep, 1.0 / dt), 0.0, 1.0));
}

}  // namespace

void WorldState::SyncFromScene() {
  // Reparented or relayered colliders are looked at again.
  for (auto& c : Colliders) {
    if (c->Dirty) continue;
    if (!ChainIntact(*c)) {
      c->OwnerDirty = true;
      MarkDirty(*c);
    } else if (c->Component->Object().Layer() != c->Layer) {
      MarkDirty(*c);
    }
  }
  // Moved colliders: a new scale reshapes them, a static one follows its object, a
  // body's part on another object takes its new place in the body.
  for (auto& c : Colliders) {
    if (c->Dirty) continue;
    const Transform& t = c->Component->GetTransform();
    const Mat4& m = t.LocalToWorld();
    if (m == c->SyncedMatrix) continue;
    c->SyncedMatrix = m;
    if (ScaleChanged(t.LossyScale(), c->SyncedScale)) {
      ColliderChanged(*c);
      continue;
    }
    BodyEntry* body = c->Body;
    if (body == nullptr) {
      if (!c->OwnInWorld) continue;
      WakeTouching(c->Own.get());
      const btTransform pose = ColliderPose(*c);
      c->Own->setWorldTransform(pose);
      c->Own->setInterpolationWorldTransform(pose);
      World->updateSingleAabb(c->Own.get());
      // Wake what it now reaches.
      struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
          auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
          if (!object->isStaticOrKinematicObject()) object->activate(true);
          return true;
        }
      } waker;
      btVector3 lo, hi;
      c->Own->getCollisionShape()->getAabb(pose, lo, hi);
      Broadphase.aabbTest(lo, hi, waker);
      continue;
    }
    if (body->Dirty || &t == &body->Component->GetTransform()) continue;
    const Transform& bt = body->Component->GetTransform();
    const btTransform relative = ToBt(bt.Position(), bt.Rotation()).inverse() * ColliderPose(*c);
    if (!PoseChanged(relative, c->Relative)) continue;
    c->Relative = relative;
    if (c->ChildIndex >= 0 && body->Compound != nullptr) {
      body->Compound->updateChildTransform(c->ChildIndex, relative, true);
      body->Body->activate(true);
    }
  }
  Flush();
  // Bodies moved by code: kinematic ones move there during the step (so what they
  // push feels their speed), dynamic ones are teleported.
  for (auto& b : Bodies) {
    if (b->Dirty || !b->InWorld) continue;
    Rigidbody& rb = *b->Component;
    btRigidBody& body = *b->Body;
    const Transform& t = rb.GetTransform();
    const Mat4& m = t.LocalToWorld();
    if (m != b->SyncedMatrix) {
      b->SyncedMatrix = m;
      const btTransform pose = ToBt(t.Position(), t.Rotation());
      if (b->Kinematic) {
        body.setWorldTransform(pose);
        body.activate(true);
      } else {
        Teleport(*b, pose);
      }
    }
    if (rb._movePosition || rb._moveRotation) {
      btTransform pose = body.getWorldTransform();
      if (rb._movePosition) pose.setOrigin(ToBt(*rb._movePosition));
      if (rb._moveRotation) pose.setRotation(ToBt(Math::Normalize(*rb._moveRotation)));
      rb._movePosition.reset();
      rb._moveRotation.reset();
      if (b->Kinematic) {
        body.setWorldTransform(pose);
        body.activate(true);
      } else {
        Teleport(*b, pose);
      }
      b->MovedByCode = true;
    }
  }
  // Followers take their body's pose, and sleep and wake with it.
  for (auto& c : Colliders) {
    if (c->Body == nullptr || !c->OwnInWorld || c->Body->Body == nullptr) continue;
    const btRigidBody& body = *c->Body->Body;
    const btTransform pose = body.getWorldTransform() * c->Relative;
    c->Own->setWorldTransform(pose);
    c->Own->setInterpolationWorldTransform(pose);
    c->Own->forceActivationState(body.isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
  }
}

void WorldState::Step(float dt) {
  if (!(dt > 0.0f)) return;
  Flush();
  LastDt = dt;
  for (auto& b : Bodies) {
    if (!b->InWorld) continue;
    btRigidBody& body = *b->Body;
    b->VelocityBeforeStep = ToVec(body.getLinearVelocity());
    if (b->Kinematic) continue;
    const Rigidbody& rb = *b->Component;
    if (b->DampingDt != dt || b->DampingDrag != rb.Drag() || b->DampingAngularDrag != rb.AngularDrag()) {
      b->DampingDt = dt;
      b->DampingDrag = rb.Drag();
      b->DampingAngularDrag = rb.AngularDrag();
      body.setDamping(DampingFor(rb.Drag(), dt), DampingFor(rb.AngularDrag(), dt));
    }
    if (b->PendingAcceleration != Vec3(0.0f)) {
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(b->PendingAcceleration * dt) * body.getLinearFactor());
      body.activate(true);
    }
    if (b->PendingAngularAcceleration != Vec3(0.0f)) {
      body.setAngularVelocity(body.getAngularVelocity() +
                              ToBt(b->PendingAngularAcceleration * dt) * body.getAngularFactor());
      body.activate(true);
    }
    b->PendingAcceleration = Vec3(0.0f);
    b->PendingAngularAcceleration = Vec3(0.0f);
  }
  World->stepSimulation(dt, 0, dt);
  CollectContacts();
}

void WorldState::SyncToScene() {
  std::vector<std::pair<int, BodyEntry*>> moved;
  for (auto& b : Bodies) {
    if (!b->InWorld) continue;
    const bool write = b->MovedByCode || (!b->Kinematic && b->Body->isActive());
    b->MovedByCode = false;
    if (!write) continue;
    int depth = 0;
    for (const Transform* t = b->Component->GetTransform().Parent(); t != nullptr; t = t->Parent()) ++depth;
    moved.emplace_back(depth, b.get());
  }
  // Parents first, so a body below another body lands where its own simulation put it.
  std::stable_sort(moved.begin(), moved.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [depth, b] : moved) {
    const btTransform& pose = b->Body->getWorldTransform();
    b->Component->GetTransform().SetPositionAndRotation(ToVec(pose.getOrigin()), ToQuat(pose.getRotation()));
  }
  for (const auto& [depth, b] : moved) {
    b->SyncedMatrix = b->Component->GetTransform().LocalToWorld();
    for (ColliderEntry* c : b->Colliders) {
      c->SyncedMatrix = c->Component->GetTransform().LocalToWorld();
      if (!c->OwnInWorld) continue;
      const btTransform pose = b->Body->getWorldTransform() * c->Relative;
      c->Own->setWorldTransform(pose);
      c->Own->setInterpolationWorldTransform(pose);
    }
  }
  // Queries until the next step see the bodies where they now are.
  World->updateAabbs();
}

}  // namespace Engine::Detail
