/*
 * Animates the tutorial hand as a function of elapsed time: Update adds up the clock, At turns the
 * sum into a pose, and Update writes that to the transform. OnEnable resets the sum, so a hint
 * shown again starts with the press.
 */
#include "game/hud/DragHint.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

void DragHint::Describe(Engine::FieldList<DragHint>& f) {
  f.Field("From", &DragHint::From);
  f.Field("To", &DragHint::To);
  f.Field("Period", &DragHint::Period);
  f.Field("PressScale", &DragHint::PressScale);
}

DragHint::Pose DragHint::At(float time) const {
  // The floor keeps a zero or negative Period out of the division.
  const float period = std::max(Period, 0.1f);
  // With the default fields, time 2.52 wraps to 0.72 and t is 0.4, halfway through the drag, so
  // the hand is at x = 0.
  const float t = std::fmod(std::max(time, 0.0f), period) / period;
  auto span = [t](float from, float to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); };
  auto ease = [](float x) { return x * x * (3.0f - 2.0f * x); };
  Pose pose;
  if (t < 0.15f) {
    pose.Position = From;
    pose.Scale = 1.0f + (PressScale - 1.0f) * ease(span(0.0f, 0.15f));
  } else if (t < 0.65f) {
    pose.Position = From + (To - From) * ease(span(0.15f, 0.65f));
    pose.Scale = PressScale;
  } else if (t < 0.8f) {
    pose.Position = To;
    pose.Scale = PressScale + (1.0f - PressScale) * ease(span(0.65f, 0.8f));
  } else {
    // The hand jumps back instead of travelling, and rests until the loop restarts.
    pose.Position = From;
    pose.Scale = 1.0f;
  }
  return pose;
}

void DragHint::Update() {
  _elapsed += static_cast<float>(GetScene().GetClock().DeltaTime());
  const Pose pose = At(_elapsed);
  if (auto* rect = Object().GetComponent<Engine::Ui::RectTransform>()) rect->AnchoredPosition = pose.Position;
  GetTransform().SetLocalScale(Engine::Vec3(pose.Scale, pose.Scale, 1.0f));
}
