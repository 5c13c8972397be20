// How much the renderer spends on a frame: multisampling, the shadow map's size,
// how far shadows reach and which casters are too small to draw into the map.
// Content keeps the levels under settings/render_quality/ (the program takes
// --quality NAME, "phone" by default), so a device class gets its own file.
#pragma once

#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Engine {

class RenderQuality : public SettingsAsset {
 public:
  int MsaaSamples = 4;       // 0, 2 or 4
  int ShadowMapSize = 2048;  // texels a side, a power of two from 256 to 4096; 0 turns shadows off
  // Shadows reach at most this far from the camera (the scene's own distance may be shorter).
  float ShadowDistance = 45.0f;
  // The shadow pass's level of detail: a caster whose bounds cover fewer shadow
  // map texels across than this casts nothing (pebbles, far props).
  float ShadowMinCasterTexels = 0.0f;
  // Taps a side of the soft shadow edge, 1 to 4: each pixel in light reads this
  // many squared; a smaller map's bigger texels soften the edge with fewer.
  int ShadowFilterTaps = 4;

  static void Describe(FieldList<RenderQuality>& f);

  // Empty when every value is one the renderer takes; otherwise what is wrong.
  std::string Problems() const;

  // The content path of a quality level by name: settings/render_quality/NAME.json.
  static std::string PathOf(const std::string& name);
  static constexpr const char* DefaultName = "phone";
};

}  // namespace Engine
