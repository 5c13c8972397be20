// A screen-space overlay canvas: the root of a UI tree. Its space is screen
// pixels with the origin at the bottom-left; widget sizes and offsets are in
// reference units, scaled to the screen from a reference resolution.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine::Ui {

class RectTransform;
class Button;
class Slider;

// The canvas's active widgets, parents before children, with the components
// layout reads; rebuilt when the structure below the canvas changes (see UiTree).
struct LayoutNode {
  SceneObject* Object = nullptr;
  RectTransform* Rect = nullptr;
  const Button* Press = nullptr;
  const Slider* Fill = nullptr;
  int Parent = -1;  // index of the parent node; -1 under the canvas itself
};
struct LayoutCache {
  std::vector<LayoutNode> Nodes;
  uint64_t StructureVersion = ~uint64_t{0};
};

class Canvas : public SceneComponent {
 public:
  Vec2 ReferenceResolution{540.0f, 960.0f};
  // 0 scales with the width only, 1 with the height only; between blends the two.
  float MatchWidthOrHeight = 0.5f;
  // True: the whole reference rectangle fits the screen, whatever its shape (the
  // smaller of the width and height scales; MatchWidthOrHeight is not used), so a
  // tall phone never cuts off what sits at the sides.
  bool Expand = false;
  int SortOrder = 0;  // higher canvases draw later and take pointer events first

  static void Describe(FieldList<Canvas>& f);

  // Reference units to pixels for a screen of `screen` pixels.
  float ScaleFor(const Vec2& screen) const;

  // What the last layout pass used.
  Vec2 ScreenSize() const { return _screen; }
  float ScaleFactor() const { return _scale; }
  void SetScreen(const Vec2& screen) {
    _screen = screen;
    _scale = ScaleFor(screen);
  }

  LayoutCache& Layout() { return _layout; }

 private:
  LayoutCache _layout;
  Vec2 _screen{540.0f, 960.0f};
  float _scale = 1.0f;
};

}  // namespace Engine::Ui
