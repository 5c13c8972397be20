/*
 * Builds UI triangles on the CPU, three plain vertices each with no index buffer, and groups them
 * into runs that share a texture. The Add methods end in Vertex, which writes the position, uv and
 * box-relative data the shader needs and counts the vertex into the last batch. The current
 * texture and transform are state: they apply to what is added after they are set, until Clear
 * resets them. Vertices keep the order they were added in, which is the painting order.
 */
#include "engine/render/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// The axes are directions and only turn, while the offset is a point and turns about the centre. A
// quarter turn of the identity about (10, 0) gives the offset (10, -10), so the point (20, 0)
// lands on (10, 10).
UiAffine UiAffine::ThenRotate(float degrees, const Vec2& centre) const {
  const float radians = degrees * Math::Deg2Rad;
  const float c = std::cos(radians), s = std::sin(radians);
  auto turn = [&](const Vec2& v) { return Vec2(c * v.x - s * v.y, s * v.x + c * v.y); };
  UiAffine out;
  out.X = turn(X);
  out.Y = turn(Y);
  out.T = turn(T - centre) + centre;
  return out;
}

void UiMesh::Clear() {
  _vertices.clear();
  _batches.clear();
  _texture = 0;
  _transform = {};
}

void UiMesh::UseTexture(unsigned texture) {
  if (!_batches.empty() && _texture == texture) return;
  // A batch that got no vertices is given the new texture instead of being left behind empty.
  if (!_batches.empty() && _batches.back().Count == 0) {
    _batches.back().Texture = texture;
  } else {
    _batches.push_back({texture, _vertices.size(), 0});
  }
  _texture = texture;
}

void UiMesh::Vertex(const Ui::Rect& box, const Vec2& p, const Vec2& uvMin, const Vec2& uvMax, const Color& tint,
                    const ShapeStyle& style) {
  const Vec2 size = box.Size();
  // The uv follows from the place in the box, so a cropped box shows part of its image rather than
  // squeezing it. A box with no width or height would divide by zero and uses 0.
  const Vec2 t((size.x > 0.0f ? (p.x - box.Min.x) / size.x : 0.0f),
               (size.y > 0.0f ? (p.y - box.Min.y) / size.y : 0.0f));
  UiVertex v;
  v.Position = _transform.Apply(p);
  v.Uv = uvMin + (uvMax - uvMin) * t;
  v.Tint = tint.ToVec4();
  const Vec2 c = box.Center();
  // Taken from the untransformed point, since the shader measures the distance to an upright box.
  v.Shape = Vec4(p.x - c.x, p.y - c.y, size.x * 0.5f, size.y * 0.5f);
  // A radius beyond half the shorter side has no meaning: 30 on a 100 by 20 box becomes 10. The
  // softness stays above zero because smoothstep needs two different edges.
  const float radius = std::min(style.Radius, std::min(size.x, size.y) * 0.5f);
  v.Style = Vec4(std::max(radius, 0.0f), std::max(style.Softness, 0.01f), 0.0f, 0.0f);
  v.Outline = Vec4(0.0f);
  _vertices.push_back(v);
  if (_batches.empty()) _batches.push_back({_texture, 0, 0});
  ++_batches.back().Count;
}

void UiMesh::AddBox(const Ui::Rect& box, const Ui::Rect& visible, const Vec2& uvMin, const Vec2& uvMax,
                    const Color& tint, const ShapeStyle& style) {
  // The quad grows by the softness to give the fading edge room, then is cut to the visible part.
  const Vec2 lo = glm::max(box.Min - Vec2(style.Softness), visible.Min);
  const Vec2 hi = glm::min(box.Max + Vec2(style.Softness), visible.Max);
  if (lo.x >= hi.x || lo.y >= hi.y || tint.a <= 0.0f) return;
  const Vec2 corners[6] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  for (const Vec2& p : corners) Vertex(box, p, uvMin, uvMax, tint, style);
}

void UiMesh::AddFilled(const Ui::Rect& box, const Ui::Image& image, const Vec2& uvMin, const Vec2& uvMax,
                       const Color& tint, const ShapeStyle& style) {
  const float amount = Math::Clamp01(image.FillAmount);
  if (image.Type != Ui::ImageType::Filled || amount >= 1.0f) {
    AddBox(box, box, uvMin, uvMax, tint, style);
    return;
  }
  if (amount <= 0.0f || tint.a <= 0.0f) return;
  const Vec2 size = box.Size();
  // With a box 200 wide, an amount of 0.25 and origin 0, the visible part ends 50 from the left
  // edge.
  if (image.Method != Ui::FillMethod::Radial360) {
    Ui::Rect visible = box;
    const bool horizontal = image.Method == Ui::FillMethod::Horizontal;
    const bool fromEnd = image.FillOrigin == 1;  // right or top
    if (horizontal) {
      if (fromEnd)
        visible.Min.x = box.Max.x - size.x * amount;
      else
        visible.Max.x = box.Min.x + size.x * amount;
    } else {
      if (fromEnd)
        visible.Min.y = box.Max.y - size.y * amount;
      else
        visible.Max.y = box.Min.y + size.y * amount;
    }
    // Cut exactly at the fill line, anti-aliasing only the box's own edges.
    if (horizontal) {
      (fromEnd ? visible.Max.x : visible.Min.x) += fromEnd ? style.Softness : -style.Softness;
    } else {
      (fromEnd ? visible.Max.y : visible.Min.y) += fromEnd ? style.Softness : -style.Softness;
    }
    // The axis across the fill has no cut, so both of its edges keep their soft margin.
    visible.Min.y -= horizontal ? style.Softness : 0.0f;
    visible.Max.y += horizontal ? style.Softness : 0.0f;
    visible.Min.x -= horizontal ? 0.0f : style.Softness;
    visible.Max.x += horizontal ? 0.0f : style.Softness;
    AddBox(box, visible, uvMin, uvMax, tint, style);
    return;
  }

  // Radial: a fan from the centre over the swept angles, with the box's corners
  // put in so the edge stays straight.
  constexpr float kPi = 3.14159265f;
  const float starts[4] = {-kPi * 0.5f, 0.0f, kPi * 0.5f, kPi};  // bottom, right, top, left
  const float start = starts[std::clamp(image.FillOrigin, 0, 3)];
  const float dir = image.Clockwise ? -1.0f : 1.0f;
  const float sweep = amount * 2.0f * kPi;
  const Vec2 half = size * 0.5f + Vec2(style.Softness);
  std::vector<float> steps;  // 0..sweep along the fill direction
  // About 48 slices make a full circle; a quarter fill gets 12 of 7.5 degrees each.
  const int segments = std::max(4, static_cast<int>(std::ceil(48.0f * amount)));
  for (int i = 0; i <= segments; ++i) steps.push_back(sweep * static_cast<float>(i) / static_cast<float>(segments));
  for (const Vec2 corner :
       {Vec2(half.x, half.y), Vec2(-half.x, half.y), Vec2(-half.x, -half.y), Vec2(half.x, -half.y)}) {
    float a = (std::atan2(corner.y, corner.x) - start) * dir;
    // Adding two full turns makes the angle positive before fmod, which keeps the sign of its
    // input.
    a = std::fmod(a + 4.0f * kPi, 2.0f * kPi);
    if (a > 0.0f && a < sweep) steps.push_back(a);
  }
  std::sort(steps.begin(), steps.end());
  const Vec2 centre = box.Center();
  auto edgePoint = [&](float s) {
    const float a = start + dir * s;
    const Vec2 d(std::cos(a), std::sin(a));
    // The ray leaves through whichever side it meets first; a ray parallel to a side gets a huge
    // distance so the other side wins.
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
    return centre + d * std::min(tx, ty);
  };
  for (size_t i = 0; i + 1 < steps.size(); ++i) {
    // A corner can coincide with a regular step, which would give an empty triangle.
    if (steps[i + 1] - steps[i] < 1e-6f) continue;
    Vertex(box, centre, uvMin, uvMax, tint, style);
    Vertex(box, edgePoint(steps[i]), uvMin, uvMax, tint, style);
    Vertex(box, edgePoint(steps[i + 1]), uvMin, uvMax, tint, style);
  }
}

void UiMesh::AddGlyph(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax, const Color& tint,
                      float outlineThreshold, const Color& outline) {
  const Ui::Rect box{min, max};
  const ShapeStyle style{0.0f, 1.0f};
  const size_t first = _vertices.size();
  const Vec2 corners[6] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y},
                           {min.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  for (const Vec2& p : corners) Vertex(box, p, uvMin, uvMax, tint, style);
  // Vertex writes shape mode, so the six new vertices are switched to glyph mode here.
  for (size_t i = first; i < _vertices.size(); ++i) {
    _vertices[i].Style.z = 1.0f;
    _vertices[i].Style.w = outlineThreshold;
    _vertices[i].Outline = outline.ToVec4();
  }
}

}  // namespace Engine
