// What a surface looks like: a colour, an optional texture multiplied into it and
// how glossy it is. `Material` is the shared, designer-made asset (a settings file
// of type "Material"); `MaterialValues` is the same as a plain value, which is what
// a renderer holds once code recolours it.
//
// A colour with alpha below 1 makes the surface see-through (drawn after the
// opaque world, without casting shadows).
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Engine {

struct MaterialValues {
  Engine::Color Color = Engine::Color::White();
  std::string Texture;      // content path of an image; empty for none
  float Smoothness = 0.2f;  // 0 matte to 1 glossy

  bool IsTransparent() const { return Color.a < 0.999f; }
  friend bool operator==(const MaterialValues&, const MaterialValues&) = default;
};

class Material : public SettingsAsset {
 public:
  Engine::Color Color = Engine::Color::White();
  std::string Texture;
  float Smoothness = 0.2f;

  static void Describe(FieldList<Material>& f);

  MaterialValues Values() const { return {Color, Texture, Smoothness}; }
};

}  // namespace Engine
