// Sits on the main camera's object and places it each frame: the enabled virtual
// camera of highest priority (the most recently enabled among equals) is live, and a
// change of live camera blends position and rotation with an ease in-out.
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

  // The best live camera right now, or null.
  static VirtualCamera* ChooseCamera();
  static const std::vector<CameraBrain*>& LiveBrains();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  ComponentHandle<VirtualCamera> _active;
  Vec3 _fromPosition{0.0f};
  Quat _fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float _blendElapsed = 0.0f;
  float _blendDuration = 0.0f;
  bool _blending = false;
};

}  // namespace Engine
