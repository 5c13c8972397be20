// A virtual camera: a pose and a lens the real camera can take. It follows a target
// at a fixed world offset (with damping) and looks at a target; the CameraBrain on
// the main camera makes the best enabled one live and blends between them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class VirtualCamera : public SceneComponent {
 public:
  // What a perspective projection can take, the same bounds the real camera uses.
  static constexpr float MinFieldOfView = 1.0f;
  static constexpr float MaxFieldOfView = 179.0f;

  // Higher wins; among equals the one enabled last wins.
  int Priority = 10;
  ObjectHandle Follow;
  ObjectHandle LookAt;
  // Fixed-offset follow body: the camera sits at the follow target's position plus this.
  Vec3 FollowOffset{0.0f, 6.0f, -8.0f};
  // Seconds to close 99% of the gap to the follow position; 0 follows rigidly.
  float Damping = 0.0f;
  // The lens: vertical field of view in degrees, given to the real camera while live.
  float FieldOfView = 60.0f;

  static void Describe(FieldList<VirtualCamera>& f);

  void SetFollow(ObjectHandle target) { Follow = target; }
  void SetLookAt(ObjectHandle target) { LookAt = target; }
  void SetFollowOffset(const Vec3& offset) { FollowOffset = offset; }
  void SetFieldOfView(float degrees) { FieldOfView = degrees; }

  // Moves this camera's own object to where the rig puts it this frame. The brain
  // calls it for every live camera before choosing; a camera snaps to its target in
  // the first update after it is enabled, since the brain blends the change anyway.
  void UpdatePose(float deltaTime);
  Vec3 PosePosition() const;
  Quat PoseRotation() const;
  // The lens kept to what a perspective camera can draw.
  float PoseFieldOfView() const;

  // Increases each time the camera is enabled; the tie-break between equal priorities.
  uint64_t EnableOrder() const { return _enableOrder; }

  // The enabled cameras of active objects, in the order they were enabled.
  static const std::vector<VirtualCamera*>& LiveCameras();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t _enableOrder = 0;
  bool _snapNext = true;
};

}  // namespace Engine
