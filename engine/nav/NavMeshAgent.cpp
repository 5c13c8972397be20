/*
 * Keeps an agent's settings and destination and passes its requests to the NavCrowd of the world
 * it has joined. CrowdOf(_world) is the gate: without a world there is no crowd to ask, and the
 * getters fall back to a resting value. The destination is stored in the agent itself, so it
 * outlasts leaving the mesh. Enabling joins the crowd; disabling or destruction leaves it.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Detail::NavCrowd* NavMeshAgent::CrowdOf(const NavWorld* world) {
  return world == nullptr ? nullptr : world->_crowd.get();
}

NavMeshAgent::~NavMeshAgent() {
  // Normally OnDisable has already left; this covers a scene torn down around it.
  if (Detail::NavCrowd* crowd = CrowdOf(_world)) crowd->Leave(*this, false);
}

// The `_world` test keeps an agent that has already joined from joining twice. In a scene without
// a NavWorld the agent stays idle.
void NavMeshAgent::OnEnable() {
  if (NavWorld* world = NavWorld::For(GetScene()); world != nullptr && _world == nullptr) world->_crowd->Join(*this);
}

void NavMeshAgent::OnDisable() {
  if (Detail::NavCrowd* crowd = CrowdOf(_world)) crowd->Leave(*this);
}

// The crowd is not called here: the change is only flagged, and setting an equal value does not
// raise the flag. Speed, acceleration, radius and height work this way; the setters in the header
// just store their value.
void NavMeshAgent::SetSpeed(float speed) {
  if (speed == _speed) return;
  _speed = speed;
  _paramsChanged = true;
}

void NavMeshAgent::SetAcceleration(float acceleration) {
  if (acceleration == _acceleration) return;
  _acceleration = acceleration;
  _paramsChanged = true;
}

void NavMeshAgent::SetRadius(float radius) {
  if (radius == _radius) return;
  _radius = radius;
  _paramsChanged = true;
}

void NavMeshAgent::SetHeight(float height) {
  if (height == _height) return;
  _height = height;
  _paramsChanged = true;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  if (stopped == _isStopped) return;
  _isStopped = stopped;
  if (Detail::NavCrowd* crowd = CrowdOf(_world)) crowd->Request(*this);
}

bool NavMeshAgent::IsOnNavMesh() const {
  const Detail::NavCrowd* crowd = CrowdOf(_world);
  return crowd != nullptr && crowd->IsOnMesh(*this);
}

bool NavMeshAgent::SetDestination(const Vec3& point) {
  _destination = point;
  _hasDestination = true;
  Detail::NavCrowd* crowd = CrowdOf(_world);
  if (crowd == nullptr || !crowd->IsOnMesh(*this)) return false;
  crowd->Request(*this);
  return true;
}

// `_target` counts only while the agent is on the mesh. Otherwise the answer is where it stands,
// which without a crowd is the pivot lowered by BaseOffset: a pivot at y = 3 with an offset of 1
// gives y = 2.
Vec3 NavMeshAgent::Destination() const {
  const Detail::NavCrowd* crowd = CrowdOf(_world);
  if (_hasDestination && _hasTarget && crowd != nullptr && crowd->IsOnMesh(*this)) return _target;
  return crowd != nullptr ? crowd->AgentPosition(*this) : GetTransform().Position() - Vec3(0.0f, _baseOffset, 0.0f);
}

// The flags are cleared before the request, so that Request, which is given nothing but the agent,
// finds no destination on it.
void NavMeshAgent::ResetPath() {
  _hasDestination = false;
  _hasTarget = false;
  _arrived = false;
  if (Detail::NavCrowd* crowd = CrowdOf(_world)) crowd->Request(*this);
}

bool NavMeshAgent::PathPending() const {
  const Detail::NavCrowd* crowd = CrowdOf(_world);
  if (crowd == nullptr) return false;
  const Detail::CrowdAgentState a = crowd->AgentOf(*this);
  return a.Active && (a.Target == Detail::CrowdTarget::Requesting || a.Target == Detail::CrowdTarget::WaitingForQueue ||
                      a.Target == Detail::CrowdTarget::WaitingForPath);
}

float NavMeshAgent::RemainingDistance() const {
  const Detail::NavCrowd* crowd = CrowdOf(_world);
  return crowd == nullptr ? 0.0f : crowd->RemainingDistance(*this);
}

Vec3 NavMeshAgent::Velocity() const {
  const Detail::NavCrowd* crowd = CrowdOf(_world);
  if (crowd == nullptr) return Vec3(0.0f);
  const Detail::CrowdAgentState a = crowd->AgentOf(*this);
  return a.Active ? a.Velocity : Vec3(0.0f);
}

// The object is moved first, because Place is given the agent but not the position. Unplace gives
// up the old spot before a new one is taken. On a false return the object has still been moved.
bool NavMeshAgent::Warp(const Vec3& position) {
  GetTransform().SetPosition(position);
  Detail::NavCrowd* crowd = CrowdOf(_world);
  if (crowd == nullptr) return false;
  crowd->Unplace(*this);
  return crowd->Place(*this);
}

// Destination and crowd state are left out: content sets how an agent moves, not where it goes.
void NavMeshAgent::Describe(FieldList<NavMeshAgent>& f) {
  f.Field("Speed", &NavMeshAgent::_speed);
  f.Field("Acceleration", &NavMeshAgent::_acceleration);
  f.Field("AngularSpeed", &NavMeshAgent::_angularSpeed);
  f.Field("StoppingDistance", &NavMeshAgent::_stoppingDistance);
  f.Field("Radius", &NavMeshAgent::_radius);
  f.Field("Height", &NavMeshAgent::_height);
  f.Field("BaseOffset", &NavMeshAgent::_baseOffset);
  f.Field("UpdateRotation", &NavMeshAgent::_updateRotation);
  f.Field("IsStopped", &NavMeshAgent::_isStopped);
}

}  // namespace Engine
