// The vertices of a UI frame: rectangles with rounded, anti-aliased edges (a
// signed distance to the rounded box, worked out per pixel), soft shadows,
// partial fills and distance-field glyphs, split into batches by texture so a
// canvas of panels and text takes one draw call.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

struct UiVertex {
  Vec2 Position;  // screen pixels
  Vec2 Uv;
  Vec4 Tint;
  Vec4 Shape;  // position relative to the box's centre, the box's half size
  Vec4 Style;  // corner radius, edge softness (pixels), mode (0 shape, 1 glyph), outline threshold
  Vec4 Outline;
};

struct UiBatch {
  unsigned Texture = 0;
  size_t First = 0;
  size_t Count = 0;
};

// A 2D affine map (screen pixels) for rotated widgets: p -> X * p.x + Y * p.y + T.
struct UiAffine {
  Vec2 X{1.0f, 0.0f};
  Vec2 Y{0.0f, 1.0f};
  Vec2 T{0.0f, 0.0f};
  Vec2 Apply(const Vec2& p) const { return X * p.x + Y * p.y + T; }
  // This map followed by a turn of `degrees` (counter-clockwise) about `centre`.
  UiAffine ThenRotate(float degrees, const Vec2& centre) const;
};

struct ShapeStyle {
  float Radius = 0.0f;
  float Softness = 0.75f;  // about a pixel of anti-aliasing
};

class UiMesh {
 public:
  void Clear();
  // Vertex positions from now on go through `transform`; the shapes' rounded
  // corners and glyph edges are worked out before it, so they turn with the widget.
  void SetTransform(const UiAffine& transform) { _transform = transform; }
  // Vertices from now on sample `texture`; starts a batch when it changes.
  void UseTexture(unsigned texture);

  // A box (`box`) drawn where `visible` overlaps it; uvs span the box.
  void AddBox(const Ui::Rect& box, const Ui::Rect& visible, const Vec2& uvMin, const Vec2& uvMax, const Color& tint,
              const ShapeStyle& style);
  // A filled image: horizontal and vertical fills crop, radial fills sweep a fan.
  void AddFilled(const Ui::Rect& box, const Ui::Image& image, const Vec2& uvMin, const Vec2& uvMax, const Color& tint,
                 const ShapeStyle& style);
  void AddGlyph(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Color& tint,
                float outlineThreshold, const Color& outline);

  const std::vector<UiVertex>& Vertices() const { return _vertices; }
  const std::vector<UiBatch>& Batches() const { return _batches; }

 private:
  void Vertex(const Ui::Rect& box, const Vec2& p, const Vec2& uvMin, const Vec2& uvMax, const Color& tint,
              const ShapeStyle& style);

  std::vector<UiVertex> _vertices;
  std::vector<UiBatch> _batches;
  unsigned _texture = 0;
  UiAffine _transform;
};

}  // namespace Engine
