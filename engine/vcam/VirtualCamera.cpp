/*
 * Keeps the list of enabled cameras and moves each one's object towards its follow target, then
 * turns it to its look target. Enabling a camera lists it, numbers it and requests a snap;
 * disabling removes it.
 */
#include "engine/vcam/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

std::vector<VirtualCamera*>& Live() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}

uint64_t& EnableCounter() {
  static uint64_t counter = 0;
  return counter;
}

// ln(100): after Damping seconds 1% of the gap is left.
constexpr float DampingRate = 4.60517f;

}  // namespace

void VirtualCamera::Describe(FieldList<VirtualCamera>& f) {
  f.Field("Priority", &VirtualCamera::Priority);
  f.Field("Follow", &VirtualCamera::Follow);
  f.Field("LookAt", &VirtualCamera::LookAt);
  f.Field("FollowOffset", &VirtualCamera::FollowOffset);
  f.Field("Damping", &VirtualCamera::Damping);
  f.Field("FieldOfView", &VirtualCamera::FieldOfView);
}

const std::vector<VirtualCamera*>& VirtualCamera::LiveCameras() { return Live(); }

void VirtualCamera::OnEnable() {
  // Counting starts at 1, so 0 means never enabled.
  _enableOrder = ++EnableCounter();
  _snapNext = true;
  Live().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Live(), this); }

void VirtualCamera::UpdatePose(float deltaTime) {
  Transform& self = GetTransform();
  if (const SceneObject* target = Follow.Get()) {
    const Vec3 desired = target->GetTransform().Position() + FollowOffset;
    if (_snapNext || Damping <= 0.0f) {
      self.SetPosition(desired);
    } else {
      // Exponential decay makes the result independent of frame rate for a still target: with
      // Damping 1, two steps of 0.5 each leave 10% of the gap, together 1%. A negative step moves
      // nothing.
      const float k = 1.0f - std::exp(-DampingRate * std::max(deltaTime, 0.0f) / Damping);
      self.SetPosition(Math::LerpUnclamped(self.Position(), desired, k));
    }
  }
  // Aiming comes after the move, so it uses this frame's position.
  if (const SceneObject* target = LookAt.Get()) {
    const Vec3 toTarget = target->GetTransform().Position() - self.Position();
    // Standing on the target gives no direction: keep the last rotation.
    if (Math::SqrMagnitude(toTarget) > Math::Epsilon) self.SetRotation(Math::LookRotation(toTarget));
  }
  // Cleared even without a follow target, so one assigned later is approached with damping.
  _snapNext = false;
}

Vec3 VirtualCamera::PosePosition() const { return GetTransform().Position(); }
Quat VirtualCamera::PoseRotation() const { return GetTransform().Rotation(); }
float VirtualCamera::PoseFieldOfView() const { return Math::Clamp(FieldOfView, MinFieldOfView, MaxFieldOfView); }

}  // namespace Engine
