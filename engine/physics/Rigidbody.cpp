/*
 * Passes a component's settings, velocities, forces and poses to the Bullet body that stands for
 * it in a physics world. _entry and its Body tell which mode applies: with no Bullet body,
 * velocities live in _velocity and _angularVelocity, and poses come from the object's transform.
 * Joining does not build the body at once, so velocity, force and pose reads call EnsureBuilt
 * first and then test the pointers again.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldState.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

using Detail::ToBt;
using Detail::ToVec;

namespace {

// Single axes only, so SetConstraints stores a combined value such as FreezePosition as three
// separate entries.
constexpr RigidbodyConstraints SingleFlags[] = {
    RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY, RigidbodyConstraints::FreezePositionZ,
    RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY, RigidbodyConstraints::FreezeRotationZ,
};

// Gives 1 for a free axis and 0 for a frozen one, to be multiplied into a vector: with only Y
// frozen the result is (1, 0, 1), which turns (3, 4, 5) into (3, 0, 5).
Vec3 FreeAxes(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasAny(c, x) ? 0.0f : 1.0f, HasAny(c, y) ? 0.0f : 1.0f, HasAny(c, z) ? 0.0f : 1.0f};
}
Vec3 FreeLinear(RigidbodyConstraints c) {
  return FreeAxes(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                  RigidbodyConstraints::FreezePositionZ);
}
Vec3 FreeAngular(RigidbodyConstraints c) {
  return FreeAxes(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                  RigidbodyConstraints::FreezeRotationZ);
}
bool IsZero(const Vec3& v) { return v == Vec3(0.0f); }

}  // namespace

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::Describe(FieldList<Rigidbody>& f) {
  using C = RigidbodyConstraints;
  // Combined names are allowed beside the single ones, so a list may hold overlapping flags;
  // Constraints() merges them.
  f.Field("Mass", &Rigidbody::_mass)
      .Field("Drag", &Rigidbody::_drag)
      .Field("AngularDrag", &Rigidbody::_angularDrag)
      .Field("UseGravity", &Rigidbody::_useGravity)
      .Field("IsKinematic", &Rigidbody::_isKinematic)
      .Enum("Constraints", &Rigidbody::_constraints,
            {{"FreezePositionX", C::FreezePositionX},
             {"FreezePositionY", C::FreezePositionY},
             {"FreezePositionZ", C::FreezePositionZ},
             {"FreezeRotationX", C::FreezeRotationX},
             {"FreezeRotationY", C::FreezeRotationY},
             {"FreezeRotationZ", C::FreezeRotationZ},
             {"FreezePosition", C::FreezePosition},
             {"FreezeRotation", C::FreezeRotation},
             {"FreezeAll", C::FreezeAll}});
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::For(GetScene())) world->State().Add(*this);
}

void Rigidbody::OnDisable() {
  if (_world != nullptr) _world->State().Remove(*this);
}

void Rigidbody::SettingsChanged() {
  // Code here and below relies on _world being set whenever _entry is.
  if (_entry != nullptr) _world->State().ApplySettings(*_entry);
}

void Rigidbody::EnsureBuilt() const {
  // Flush is not limited to this body, so it runs only while the Bullet body is still missing.
  if (_entry != nullptr && _entry->Body == nullptr) _world->State().Flush();
}

void Rigidbody::SetMass(float mass) {
  // Kept as given, even at or below zero; AddForce applies its own floor before dividing.
  _mass = mass;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) { _drag = std::max(drag, 0.0f); }

void Rigidbody::SetAngularDrag(float drag) { _angularDrag = std::max(drag, 0.0f); }

void Rigidbody::SetUseGravity(bool use) {
  if (_useGravity == use) return;
  _useGravity = use;
  SettingsChanged();
  // Bullet applies no gravity to a sleeping body, so without this one at rest would hang in place
  // when gravity is turned on.
  WakeUp();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (_isKinematic == kinematic) return;
  _isKinematic = kinematic;
  if (_entry != nullptr) _world->State().KinematicChanged(*_entry);
}

RigidbodyConstraints Rigidbody::Constraints() const {
  RigidbodyConstraints all = RigidbodyConstraints::None;
  for (RigidbodyConstraints c : _constraints) all = all | c;
  return all;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  // Compares merged flags, so a list holding FreezePosition equals one holding its three axes and
  // is left as it stands.
  if (Constraints() == constraints) return;
  _constraints.clear();
  for (RigidbodyConstraints flag : SingleFlags) {
    if (HasAny(constraints, flag)) _constraints.push_back(flag);
  }
  // Frozen components of the stored velocities are lost for good: freeing the axis later does not
  // bring the old speed back.
  _velocity *= FreeLinear(constraints);
  _angularVelocity *= FreeAngular(constraints);
  SettingsChanged();
}

Vec3 Rigidbody::Velocity() const {
  EnsureBuilt();
  if (_entry != nullptr && _entry->Body != nullptr) return ToVec(_entry->Body->getLinearVelocity());
  return _velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
  EnsureBuilt();
  const Vec3 v = velocity * FreeLinear(Constraints());
  if (_entry != nullptr && _entry->Body != nullptr) {
    _entry->Body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not by itself wake a sleeping Bullet body, so a nonzero one does it
    // here; zero leaves a sleeper asleep.
    if (!IsZero(v) && !_entry->Kinematic) _entry->Body->activate(true);
  } else {
    _velocity = v;
  }
}

Vec3 Rigidbody::AngularVelocity() const {
  EnsureBuilt();
  if (_entry != nullptr && _entry->Body != nullptr) return ToVec(_entry->Body->getAngularVelocity());
  return _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity) {
  EnsureBuilt();
  const Vec3 w = velocity * FreeAngular(Constraints());
  if (_entry != nullptr && _entry->Body != nullptr) {
    _entry->Body->setAngularVelocity(ToBt(w));
    if (!IsZero(w) && !_entry->Kinematic) _entry->Body->activate(true);
  } else {
    _angularVelocity = w;
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  EnsureBuilt();
  // Leaving on a zero force also avoids waking a sleeping body for nothing.
  if (_isKinematic || IsZero(force)) return;
  // Used only when there is no Bullet body: an impulse of 10 on a mass of 2 adds 5 to the
  // velocity, and a mass of 0 divides by 1e-6 instead of zero.
  const float mass = std::max(_mass, 1e-6f);
  if (_entry == nullptr || _entry->Body == nullptr) {
    // Out of a world only the immediate modes mean anything.
    if (mode == ForceMode::Impulse) SetVelocity(_velocity + force / mass);
    if (mode == ForceMode::VelocityChange) SetVelocity(_velocity + force);
    return;
  }
  btRigidBody& body = *_entry->Body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Summed apart from Bullet's own force total, which would be divided by the mass.
      _entry->PendingAcceleration += force;
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Bullet's impulse call scales by the linear factor itself, but setLinearVelocity does not,
      // so the factor is applied here.
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force) * body.getLinearFactor());
      break;
  }
  // Bullet's force and impulse calls leave a sleeping body asleep, and it would not move.
  body.activate(true);
}

// Turning the vector into world axes keeps its length, so the mode means the same as in AddForce.
void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  EnsureBuilt();
  if (_isKinematic || IsZero(torque)) return;
  if (_entry == nullptr || _entry->Body == nullptr) {
    // A torque impulse needs the body's inertia to become a spin, and this component holds none,
    // so only a velocity change counts here.
    if (mode == ForceMode::VelocityChange) SetAngularVelocity(_angularVelocity + torque);
    return;
  }
  btRigidBody& body = *_entry->Body;
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(ToBt(torque));
      break;
    case ForceMode::Acceleration:
      _entry->PendingAngularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(ToBt(torque));
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { AddTorque(Rotation() * torque, mode); }

Vec3 Rigidbody::Position() const {
  EnsureBuilt();
  // Tests InWorld, not just Body: a body that is built but out of the Bullet world takes its pose
  // from the transform.
  if (_entry != nullptr && _entry->InWorld) return ToVec(_entry->Body->getWorldTransform().getOrigin());
  return GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
  EnsureBuilt();
  if (_entry != nullptr && _entry->InWorld) return Detail::ToQuat(_entry->Body->getWorldTransform().getRotation());
  return GetTransform().Rotation();
}

void Rigidbody::SetPosition(const Vec3& position) {
  GetTransform().SetPosition(position);
  if (_entry != nullptr && _entry->InWorld) {
    // Starts from the current pose so that the body's rotation is kept.
    btTransform pose = _entry->Body->getWorldTransform();
    pose.setOrigin(ToBt(position));
    _world->State().Teleport(*_entry, pose);
    // Must come after the transform is written: it records the new matrix as the one the body
    // already matches.
    _entry->SyncedMatrix = GetTransform().LocalToWorld();
  }
}

void Rigidbody::SetRotation(const Quat& rotation) {
  GetTransform().SetRotation(rotation);
  if (_entry != nullptr && _entry->InWorld) {
    btTransform pose = _entry->Body->getWorldTransform();
    pose.setRotation(ToBt(Math::Normalize(rotation)));
    _world->State().Teleport(*_entry, pose);
    _entry->SyncedMatrix = GetTransform().LocalToWorld();
  }
}

void Rigidbody::MovePosition(const Vec3& position) {
  // With no entry there is no step to carry the move, so the object goes there at once.
  if (_entry == nullptr) {
    GetTransform().SetPosition(position);
    return;
  }
  // Only the latest target is held; a second call before it is used replaces the first.
  _movePosition = position;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (_entry == nullptr) {
    GetTransform().SetRotation(rotation);
    return;
  }
  // Held apart from the position target, so either can be set without the other.
  _moveRotation = rotation;
}

bool Rigidbody::IsSleeping() const {
  EnsureBuilt();
  return _entry != nullptr && _entry->Body != nullptr && !_entry->Kinematic && !_entry->Body->isActive();
}

void Rigidbody::WakeUp() {
  // Does not call EnsureBuilt, so a body that is still unbuilt is left alone.
  if (_entry != nullptr && _entry->Body != nullptr && !_entry->Kinematic) _entry->Body->activate(true);
}

void Rigidbody::Sleep() {
  if (_entry == nullptr || _entry->Body == nullptr || _entry->Kinematic || !_entry->InWorld) return;
  // Velocities are cleared before sleeping, or the body would resume its old motion on waking.
  _entry->Body->setLinearVelocity(btVector3(0, 0, 0));
  _entry->Body->setAngularVelocity(btVector3(0, 0, 0));
  _entry->Body->setActivationState(ISLAND_SLEEPING);
}

}  // namespace Engine
