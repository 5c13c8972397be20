// The tutorial's hand: it presses at `From`, drags to `To`, lifts and comes back,
// over and over, so the first level shows the gesture it waits for. It moves its
// own RectTransform (anchored position and scale) on the game clock.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

class DragHint : public Engine::SceneComponent {
 public:
  Engine::Vec2 From{-150.0f, 0.0f};
  Engine::Vec2 To{150.0f, 0.0f};
  float Period = 1.8f;      // seconds of one loop
  float PressScale = 0.8f;  // the hand's scale while it presses

  struct Pose {
    Engine::Vec2 Position{0.0f};
    float Scale = 1.0f;
  };

  static void Describe(Engine::FieldList<DragHint>& f);

  // Where the hand is `time` seconds into the loop: press (0-15 %), drag with an
  // ease in and out (15-65 %), lift (65-80 %), then back at the start (80-100 %).
  Pose At(float time) const;

 protected:
  void OnEnable() override { _elapsed = 0.0f; }
  void Update() override;

 private:
  float _elapsed = 0.0f;
};
