// Sits on the main camera's object and places it each frame: the enabled virtual
// camera of highest priority (the most recently enabled among equals) is live, and a
// change of live camera blends position, rotation and field of view with an ease
// in-out. The lens goes to the Camera component on the brain's own object.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "engine/vcam/VirtualCamera.h"

namespace Engine {

class CameraBrain : public SceneComponent {
 public:
  static constexpr float DefaultBlendTime = 0.8f;

  // Seconds a change of live camera takes; 0 cuts.
  float BlendTime = DefaultBlendTime;

  static void Describe(FieldList<CameraBrain>& f);

  // Once a frame, after the game's own updates: moves every live virtual camera,
  // then every enabled brain. `deltaTime` is the game clock's step.
  static void UpdateAll(float deltaTime);
  // One brain, once its cameras have been moved (UpdateAll does both).
  void ManualUpdate(float deltaTime);

  VirtualCamera* ActiveCamera() const { return _active.Get(); }
  bool IsBlending() const { return _blending; }
  // 0 at the start of a blend to 1 at its end; 1 when not blending.
  float BlendProgress() const;
  // The field of view the brain gave the camera last (blended while blending);
  // meaningless before any virtual camera was live.
  float FieldOfView() const { return _fieldOfView; }

  // The best live camera right now, or null.
  static VirtualCamera* ChooseCamera();
  static const std::vector<CameraBrain*>& LiveBrains();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ApplyLens();

  ComponentHandle<VirtualCamera> _active;
  Vec3 _fromPosition{0.0f};
  Quat _fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float _fromFieldOfView = 60.0f;
  float _fieldOfView = 60.0f;
  float _blendElapsed = 0.0f;
  float _blendDuration = 0.0f;
  bool _blending = false;
};

}  // namespace Engine
