// A navigation agent: walks its object over the scene's navigation mesh to a
// destination, with a top speed and acceleration, keeping clear of other agents.
// It belongs to the scene's NavWorld, which moves it each frame.
//
// - Enabling puts it on the mesh at its object's current position (when the
//   object is within about a metre across and its height up or down of the
//   mesh); disabling takes it off. An object that other code moves while the
//   agent is on is followed: the agent is put back on the mesh where it is.
// - While it is on the mesh it owns the object's position (and, with
//   UpdateRotation, its heading). A Rigidbody on the object is made kinematic
//   and moved with it; disabling the agent gives the body back to physics with
//   the kinematic flag it had before and the agent's velocity, and enabling it
//   again picks up the body's velocity along the ground, so switching between
//   the two every frame keeps a runner going.
// - A destination it cannot reach (off the mesh, or on a part of it not joined
//   to the one it stands on) leads it to the nearest point it can reach.
// - The object's pivot stands BaseOffset above the mesh surface.
//
// Content fields: "Speed" (m/s), "Acceleration" (m/s²), "AngularSpeed" (deg/s),
// "StoppingDistance" (m), "Radius" and "Height" (m, for keeping clear of other
// agents), "BaseOffset" (m), "UpdateRotation" and "IsStopped".
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class NavWorld;
namespace Detail {
struct NavCrowd;
}

class NavMeshAgent : public SceneComponent {
 public:
  NavMeshAgent() = default;
  ~NavMeshAgent() override;

  float Speed() const { return _speed; }
  void SetSpeed(float speed);
  float Acceleration() const { return _acceleration; }
  void SetAcceleration(float acceleration);
  float AngularSpeed() const { return _angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
  // The agent brakes once the path left is this short.
  float StoppingDistance() const { return _stoppingDistance; }
  void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  float BaseOffset() const { return _baseOffset; }
  void SetBaseOffset(float offset) { _baseOffset = offset; }
  bool UpdateRotation() const { return _updateRotation; }
  void SetUpdateRotation(bool update) { _updateRotation = update; }

  // A stopped agent brakes and stands, keeping its destination for when it goes on.
  bool IsStopped() const { return _isStopped; }
  void SetIsStopped(bool stopped);

  // Enabled and placed on a navigation mesh.
  bool IsOnNavMesh() const;

  // Heads for `point`, or for the nearest point of the mesh it can reach when
  // `point` is off the mesh or out of reach. False when the agent is not on a
  // mesh; the destination is still kept and taken up once it is.
  bool SetDestination(const Vec3& point);
  // The point it is heading for (the reachable one); its position when it has none.
  Vec3 Destination() const;
  bool HasDestination() const { return _hasDestination; }
  void ResetPath();
  // A path is still being searched for.
  bool PathPending() const;
  // Along the path to the destination; 0 without one.
  float RemainingDistance() const;
  // Metres per second, on the mesh; zero when not on it.
  Vec3 Velocity() const;
  // Moves the object there and puts the agent back on the mesh at once.
  bool Warp(const Vec3& position);

  static void Describe(FieldList<NavMeshAgent>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;
  friend struct Detail::NavCrowd;
  static Detail::NavCrowd* CrowdOf(const NavWorld* world);

  float _speed = 3.5f;
  float _acceleration = 8.0f;
  float _angularSpeed = 360.0f;
  float _stoppingDistance = 0.0f;
  float _radius = 0.4f;
  float _height = 2.0f;
  float _baseOffset = 0.0f;
  bool _updateRotation = true;
  bool _isStopped = false;

  // Kept across leaving and re-joining the mesh.
  bool _hasDestination = false;
  Vec3 _destination{0.0f};  // as asked
  Vec3 _requested{0.0f};    // the ask the current path was made for
  Vec3 _target{0.0f};       // the point of the mesh it heads for
  Vec3 _previousTarget{0.0f};
  uint32_t _targetPoly = 0;  // the mesh polygon `_target` is on
  bool _hasTarget = false;
  bool _arrived = false;  // braked within the stopping distance

  // Crowd bookkeeping, managed by the NavWorld.
  NavWorld* _world = nullptr;
  int _crowdIndex = -1;
  bool _paramsChanged = false;
  bool _avoids = false;   // steers round other agents (off when alone or near the end)
  Vec3 _placedAt{0.0f};   // where the crowd last put it (on the mesh)
  Vec3 _lastTried{0.0f};  // where a failed placement was tried
  bool _triedOnce = false;
  bool _drivesBody = false;
  bool _bodyWasKinematic = false;
};

}  // namespace Engine
