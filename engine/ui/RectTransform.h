// Where a widget sits: anchors in its parent's rectangle, a pivot, an offset of
// the pivot from the anchors and a size beyond the anchors' span, in the
// canvas's reference units. Layout turns this into a screen rectangle and puts
// the object's transform at the pivot, so a widget's world position is its
// screen point; moving the transform by hand moves the anchored position too.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine::Ui {

struct Rect {
  Vec2 Min{0.0f};
  Vec2 Max{0.0f};
  Vec2 Size() const { return Max - Min; }
  Vec2 Center() const { return (Min + Max) * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y; }
};

class RectTransform : public SceneComponent {
 public:
  Vec2 AnchorMin{0.5f};
  Vec2 AnchorMax{0.5f};
  Vec2 Pivot{0.5f};
  Vec2 AnchoredPosition{0.0f};
  Vec2 SizeDelta{100.0f, 100.0f};

  static void Describe(FieldList<RectTransform>& f);

  // The rectangle inside `parent` (pixels) with `scale` pixels per reference unit.
  Rect ComputeRect(const Rect& parent, float scale) const;

  // Set by layout: the rectangle in screen pixels, before any scale of the
  // object's transform, and the one drawn and hit (scaled about the pivot).
  const Rect& LayoutRect() const { return _rect; }
  const Rect& ScreenRect() const { return _screenRect; }

  // Layout's step for this widget (see UiTree). Does nothing when the parent's
  // rectangle, the scales, the fields and the object's local position are what
  // they were the last time; true when it placed the widget anew.
  bool ApplyLayout(const Rect& parent, float scale, const Vec2& inheritedScale);

 private:
  // What the last layout was made from.
  struct Inputs {
    Rect Parent;
    float Scale = 0.0f;
    Vec2 Inherited{0.0f};
    Vec2 AnchorMin{0.0f}, AnchorMax{0.0f}, Pivot{0.0f}, AnchoredPosition{0.0f}, SizeDelta{0.0f};
    bool operator==(const Inputs& o) const {
      return Parent.Min == o.Parent.Min && Parent.Max == o.Parent.Max && Scale == o.Scale && Inherited == o.Inherited &&
             AnchorMin == o.AnchorMin && AnchorMax == o.AnchorMax && Pivot == o.Pivot &&
             AnchoredPosition == o.AnchoredPosition && SizeDelta == o.SizeDelta;
    }
  };
  Inputs _inputs;
  Rect _rect;
  Rect _screenRect;
  Vec3 _placed{0.0f};  // the local position layout last gave the object
  bool _hasPlaced = false;
};

}  // namespace Engine::Ui
