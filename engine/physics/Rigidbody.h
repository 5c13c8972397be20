// A rigid body: mass, drag, gravity and kinematic flags, per-axis constraints,
// velocities, forces and torques by mode, and kinematic moves. The colliders on
// its object and on the child objects below it (down to the next body) give it
// its shape; it joins the scene's PhysicsWorld while enabled and active.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class PhysicsWorld;
namespace Detail {
struct BodyEntry;
struct WorldState;
}  // namespace Detail

// How AddForce and AddTorque read their vector: a force (over the next step,
// divided by the mass), an acceleration (over the next step, mass ignored), an
// impulse (at once, divided by the mass) or a velocity change (at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world axes.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = ((1u << 1) | (1u << 2) | (1u << 3)) | ((1u << 4) | (1u << 5) | (1u << 6)),
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

class Rigidbody : public SceneComponent {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Kilograms; values at or below zero are taken as a tiny mass.
  float Mass() const { return _mass; }
  void SetMass(float mass);
  // Each step the velocity loses about drag × dt of itself (angular drag likewise).
  float Drag() const { return _drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool use);
  // A kinematic body is moved only by code (its transform or MovePosition) and
  // pushes dynamic bodies without being pushed.
  bool IsKinematic() const { return _isKinematic; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints Constraints() const;
  void SetConstraints(RigidbodyConstraints constraints);

  // Metres per second; radians per second about world axes. Frozen axes read and stay zero.
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& velocity);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // `force` in the body's own axes.
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // The body's pose in the physics world (its object's until it has joined one).
  Vec3 Position() const;
  Quat Rotation() const;
  // Teleports, object and body alike.
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  // Moves a kinematic body there during the next step, so that what it pushes
  // feels its speed; the object follows after the step. A dynamic body is teleported.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // In a physics world now.
  bool IsSimulated() const { return _entry != nullptr; }

  static void Describe(FieldList<Rigidbody>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct Detail::WorldState;

  void SettingsChanged();  // tells the world a setting changed
  // A body that has just joined gets its Bullet body at the next flush; forces and
  // velocities need it now.
  void EnsureBuilt() const;

  float _mass = 1.0f;
  float _drag = 0.0f;
  float _angularDrag = 0.05f;
  bool _useGravity = true;
  bool _isKinematic = false;
  std::vector<RigidbodyConstraints> _constraints;  // the flags set, as content lists them

  // Kept while out of a world; the Bullet body holds them while in one.
  Vec3 _velocity{0.0f};
  Vec3 _angularVelocity{0.0f};
  std::optional<Vec3> _movePosition;
  std::optional<Quat> _moveRotation;

  PhysicsWorld* _world = nullptr;
  Detail::BodyEntry* _entry = nullptr;
};

}  // namespace Engine
