// The sun: a directional light shining along its object's forward axis, with an
// optional soft shadow. The renderer uses the live one with the highest Priority
// (the first of equals), so a level can bring a sun that outshines the scene's.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class Light : public SceneComponent {
 public:
  Engine::Color Color{1.0f, 0.96f, 0.9f, 1.0f};
  float Intensity = 1.0f;
  bool Shadows = true;
  // 0 leaves shadowed surfaces as bright as lit ones, 1 takes all direct light away.
  float ShadowStrength = 0.8f;
  int Priority = 0;

  static void Describe(FieldList<Light>& f);

  // Where the light travels, in world space (the object's forward axis).
  Vec3 Direction() const;
};

}  // namespace Engine
