// How the world around the objects looks: ambient light from the sky and the
// ground, the sky gradient behind everything, distance fog and how far shadows
// reach. The renderer uses the live one with the highest Priority (the first of
// equals), or these defaults: a scene sets its look, and a level loaded into it
// brings its own with a higher Priority.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class RenderSettings : public SceneComponent {
 public:
  // Surfaces facing up take the sky's ambient, those facing down the ground's.
  Color AmbientSkyColor{0.56f, 0.63f, 0.76f, 1.0f};
  Color AmbientGroundColor{0.46f, 0.42f, 0.44f, 1.0f};
  Color SkyTopColor{0.33f, 0.62f, 0.96f, 1.0f};
  Color SkyHorizonColor{0.78f, 0.9f, 1.0f, 1.0f};
  Color SkyBottomColor{0.62f, 0.76f, 0.92f, 1.0f};
  bool Fog = true;
  Color FogColor{0.78f, 0.9f, 1.0f, 1.0f};
  float FogStart = 30.0f;  // world units from the camera
  float FogEnd = 120.0f;
  // Shadows are drawn up to this far from the camera.
  float ShadowDistance = 45.0f;
  int Priority = 0;

  static void Describe(FieldList<RenderSettings>& f);
};

}  // namespace Engine
