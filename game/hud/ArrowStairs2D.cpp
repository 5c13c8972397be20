/*
 * Places the guidance arrow from two remembered world positions. Init publishes the widget on its
 * screen's entity, the setters only store values, and Place, run from Update, turns the latest
 * ones into position, rotation and alpha.
 */
#include "game/hud/ArrowStairs2D.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "game/hud/HudViews.h"

void ArrowStairs2D::Describe(Engine::FieldList<ArrowStairs2D>& f) {
  f.Field("ArrowCanvasGroup", &ArrowStairs2D::ArrowCanvasGroup);
  f.Field("ArrowImage", &ArrowStairs2D::ArrowImage);
}

void ArrowStairs2D::Awake() {
  _defaultPos = GetTransform().Position();
  _mainCamera = Engine::Camera::Main();
}

void ArrowStairs2D::Init(Engine::Ecs::World& /*world*/, Engine::Ecs::Entity screen) {
  screen.Get<ArrowStairsView>().View = this;
}

void ArrowStairs2D::SetTargetPos(const Engine::Vec3& pos, bool isStairs) {
  _lastTargetPos = pos;
  _hasTarget = true;
  _targetIsStairs = isStairs;
}

void ArrowStairs2D::SetOwnerPos(const Engine::Vec3& pos) { _lastOwnerPos = pos; }

void ArrowStairs2D::Place() {
  Engine::Transform& self = GetTransform();
  // The camera may come after the widget (screens are made before the level's camera rig).
  if (!_mainCamera) _mainCamera = Engine::Camera::Main();
  const Engine::Camera* camera = _mainCamera.Get();
  // Losing the target does not hide the arrow: it returns to the position recorded in Awake and
  // keeps its last rotation and alpha.
  if (!_hasTarget || camera == nullptr) {
    self.SetPosition(_defaultPos);
    return;
  }
  const float width = static_cast<float>(Engine::MainInput().ScreenWidth());
  const Engine::Vec3 owner = camera->WorldToScreenPoint(_lastOwnerPos);
  const Engine::Vec3 target = camera->WorldToScreenPoint(_lastTargetPos);
  const Engine::Vec3 toTarget = target - owner;
  const float length = Engine::Math::Magnitude(toTarget);
  const Engine::Vec3 dir = length > 0.0f ? toTarget / length : Engine::Vec3(0.0f);

  // The angle carries no side, so dir.x supplies it: a target to the right turns the arrow by a
  // negative z angle.
  const float angle = length > 0.0f ? Engine::Math::Angle(Engine::Vec3(0.0f, 1.0f, 0.0f), dir) : 0.0f;
  const float sign = dir.x >= 0.0f ? 1.0f : -1.0f;
  self.SetRotation(Engine::Math::Euler({0.0f, 0.0f, -(sign * angle)}));
  self.SetPosition(owner + dir * (0.1f * width));

  const float gap = std::clamp(length - 0.1f * width, 0.0f, 10000.0f);
  // Stairs start fading from farther away: at width 1000 and length 250 the gap is 150, giving
  // alpha 0.5 for stairs (150 / 300) and 1 for other targets.
  const float fade = _targetIsStairs ? 0.3f * width : 0.1f * width;
  if (Engine::Ui::CanvasGroup* group = ArrowCanvasGroup.Get()) group->Alpha = gap > fade ? 1.0f : gap / fade;
}
