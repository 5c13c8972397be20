#include "engine/vcam/CameraBrain.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/vcam/VirtualCamera.h"

namespace Engine {
namespace {

std::vector<CameraBrain*>& Brains() {
  static std::vector<CameraBrain*> brains;
  return brains;
}

float EaseInOut(float t) {
  t = Math::Clamp01(t);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void CameraBrain::Describe(FieldList<CameraBrain>& f) { f.Field("BlendTime", &CameraBrain::BlendTime); }

const std::vector<CameraBrain*>& CameraBrain::LiveBrains() { return Brains(); }

void CameraBrain::OnEnable() { Brains().push_back(this); }

void CameraBrain::OnDisable() {
  std::erase(Brains(), this);
  // Coming back later starts from a cut, not from a stale blend.
  _active = {};
  _blending = false;
}

VirtualCamera* CameraBrain::ChooseCamera() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : VirtualCamera::LiveCameras()) {
    if (best == nullptr || camera->Priority > best->Priority ||
        (camera->Priority == best->Priority && camera->EnableOrder() > best->EnableOrder())) {
      best = camera;
    }
  }
  return best;
}

void CameraBrain::UpdateAll(float deltaTime) {
  // Copies: a camera's or a brain's update may not enable or disable others, but
  // a target's destruction callbacks are not ours to predict.
  const std::vector<VirtualCamera*> cameras = VirtualCamera::LiveCameras();
  for (VirtualCamera* camera : cameras) camera->UpdatePose(deltaTime);
  const std::vector<CameraBrain*> brains = Brains();
  for (CameraBrain* brain : brains) brain->ManualUpdate(deltaTime);
}

void CameraBrain::ManualUpdate(float deltaTime) {
  Transform& self = GetTransform();
  VirtualCamera* chosen = ChooseCamera();
  if (chosen != _active.Get()) {
    const bool first = _active.IsNull() && !_blending;
    _active = chosen;
    // Blending starts from where the camera is now, so a change in mid-blend stays smooth.
    _blending = chosen != nullptr && !first && BlendTime > 0.0f;
    _fromPosition = self.Position();
    _fromRotation = self.Rotation();
    _fromFieldOfView = _fieldOfView;
    _blendElapsed = 0.0f;
    _blendDuration = BlendTime;
  } else if (_blending) {
    _blendElapsed += std::max(deltaTime, 0.0f);
  }
  if (chosen == nullptr) return;  // nothing live: the camera stays where it is

  const Vec3 targetPosition = chosen->PosePosition();
  const Quat targetRotation = chosen->PoseRotation();
  const float targetFieldOfView = chosen->PoseFieldOfView();
  // Frame steps summed in floats fall a hair short of the duration they add up to.
  if (_blending && _blendElapsed >= _blendDuration - 1e-4f) _blending = false;
  if (!_blending) {
    self.SetPositionAndRotation(targetPosition, targetRotation);
    _fieldOfView = targetFieldOfView;
    ApplyLens();
    return;
  }
  const float w = EaseInOut(_blendElapsed / _blendDuration);
  self.SetPositionAndRotation(Math::LerpUnclamped(_fromPosition, targetPosition, w),
                              Math::Slerp(_fromRotation, targetRotation, w));
  _fieldOfView = _fromFieldOfView + (targetFieldOfView - _fromFieldOfView) * w;
  ApplyLens();
}

void CameraBrain::ApplyLens() {
  // The camera lives in the drawing layer, above this one, so it is reached through
  // its registered field, the way animation clips set fields; a run without drawing
  // types registered simply has no lens to set.
  const TypeDescriptor<SceneComponent>* type = ComponentTypes().Find("Camera");
  const FieldInfo<SceneComponent>* field = type != nullptr ? type->FindField("FieldOfView") : nullptr;
  if (field == nullptr || field->Kind != FieldKind::Float || field->IsList) return;
  for (const auto& component : Object().Components()) {
    if (std::type_index(typeid(*component)) == type->Type) field->Set(*component, FieldValue(_fieldOfView));
  }
}

float CameraBrain::BlendProgress() const {
  if (!_blending || _blendDuration <= 0.0f) return 1.0f;
  return Math::Clamp01(_blendElapsed / _blendDuration);
}

}  // namespace Engine
