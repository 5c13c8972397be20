// Field declarations and the small behaviours of the UI components.
#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Engine::Ui {

void Canvas::Describe(FieldList<Canvas>& f) {
  f.Field("ReferenceResolution", &Canvas::ReferenceResolution);
  f.Field("MatchWidthOrHeight", &Canvas::MatchWidthOrHeight);
  f.Field("Expand", &Canvas::Expand);
  f.Field("SortOrder", &Canvas::SortOrder);
}

float Canvas::ScaleFor(const Vec2& screen) const {
  // A size of zero or less would break the division or the logarithm, so the scale falls back to
  // 1.
  if (ReferenceResolution.x <= 0.0f || ReferenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
    return 1.0f;
  }
  // Blended in log space, so a screen twice as wide and half as tall stays at 1 at 0.5.
  const float w = std::log2(screen.x / ReferenceResolution.x);
  // With a 540x960 reference and a 1080x960 screen, w is 1 and h is 0: a match of 0.5 gives 2^0.5,
  // about 1.41, while Expand takes the smaller and gives 1.
  const float h = std::log2(screen.y / ReferenceResolution.y);
  if (Expand) return std::exp2(std::min(w, h));
  const float match = Math::Clamp01(MatchWidthOrHeight);
  return std::exp2(w + (h - w) * match);
}

void RectTransform::Describe(FieldList<RectTransform>& f) {
  f.Field("AnchorMin", &RectTransform::AnchorMin);
  f.Field("AnchorMax", &RectTransform::AnchorMax);
  f.Field("Pivot", &RectTransform::Pivot);
  f.Field("AnchoredPosition", &RectTransform::AnchoredPosition);
  f.Field("SizeDelta", &RectTransform::SizeDelta);
}

// Anchors are fractions of the parent, while SizeDelta and AnchoredPosition are reference units
// multiplied by scale. Take a parent 0 to 1000 wide, anchors and pivot at 0.5, SizeDelta 200,
// AnchoredPosition 10 and scale 2: the size is 400, the pivot lands at 520 and the rectangle runs
// from 320 to 720.
Rect RectTransform::ComputeRect(const Rect& parent, float scale) const {
  const Vec2 parentSize = parent.Size();
  const Vec2 anchorLo = parent.Min + parentSize * AnchorMin;
  const Vec2 anchorHi = parent.Min + parentSize * AnchorMax;
  // SizeDelta adds to the anchored span, so with anchors at 0 and 1 a negative value insets a
  // stretched widget.
  const Vec2 size = (anchorHi - anchorLo) + SizeDelta * scale;
  const Vec2 anchorAtPivot = anchorLo + (anchorHi - anchorLo) * Pivot;
  const Vec2 pivot = anchorAtPivot + AnchoredPosition * scale;
  Rect r;
  r.Min = pivot - size * Pivot;
  r.Max = r.Min + size;
  return r;
}

// Lays the widget out within its parent and returns true if anything was recomputed, false if the
// last result still holds.
bool RectTransform::ApplyLayout(const Rect& parent, float scale, const Vec2& inheritedScale) {
  Transform& t = GetTransform();
  // Someone placed the object by hand since the last layout (a widget moved to a
  // camera's screen point): keep that spot by moving the anchored position. The
  // local position tells, as a parent's layout moves children without changing it.
  const Vec3 local = t.LocalPosition();
  const bool moved = std::abs(local.x - _placed.x) > 1e-3f || std::abs(local.y - _placed.y) > 1e-3f;
  const Inputs inputs{parent, scale, inheritedScale, AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta};
  // Both tests are needed: a hand move leaves the inputs equal, and a changed parent or anchor
  // leaves the local position equal.
  if (_hasPlaced && !moved && inputs == _inputs) return false;
  const Vec3 now = t.Position();
  // Before the first layout there is no placed position to compare with, so the starting position
  // is not taken for a move. The scale test guards the division below.
  if (_hasPlaced && scale > 0.0f && moved) {
    const Vec2 parentSize = parent.Size();
    const Vec2 anchorLo = parent.Min + parentSize * AnchorMin;
    const Vec2 anchorHi = parent.Min + parentSize * AnchorMax;
    // ComputeRect solved for AnchoredPosition. With an anchor point at 500 and scale 2, a widget
    // moved to 620 gets (620 - 500) / 2 = 60, and ComputeRect then puts its pivot back at 620.
    AnchoredPosition = (Vec2(now.x, now.y) - (anchorLo + (anchorHi - anchorLo) * Pivot)) / scale;
  }
  _rect = ComputeRect(parent, scale);
  const Vec2 pivot = _rect.Min + _rect.Size() * Pivot;
  // The inherited scale acts around the pivot and affects only _screenRect; _rect keeps the
  // unscaled layout size.
  _screenRect.Min = pivot + (_rect.Min - pivot) * inheritedScale;
  _screenRect.Max = pivot + (_rect.Max - pivot) * inheritedScale;
  // A negative inherited scale mirrors the edges: 320 to 720 around pivot 520 at -1 comes out as
  // 720 to 320. Swapping keeps Min below Max.
  if (_screenRect.Min.x > _screenRect.Max.x) std::swap(_screenRect.Min.x, _screenRect.Max.x);
  if (_screenRect.Min.y > _screenRect.Max.y) std::swap(_screenRect.Min.y, _screenRect.Max.y);
  // Layout sets x and y only; the depth is kept.
  t.SetPosition(Vec3(pivot, now.z));
  _placed = t.LocalPosition();  // as stored, so rounding never reads as a move
  _hasPlaced = true;
  // Built afresh because AnchoredPosition may have changed above; storing the earlier copy would
  // make the next call see a difference and lay out again.
  _inputs = Inputs{parent, scale, inheritedScale, AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta};
  return true;
}

void Graphic::Describe(FieldList<Graphic>& f) {
  f.Field("Color", &Graphic::Color);
  f.Field("RaycastTarget", &Graphic::RaycastTarget);
}

void Image::Describe(FieldList<Image>& f) {
  // Adds the base class's colour and raycast fields to the image's own.
  f.Include<Graphic>();
  f.Field("Sprite", &Image::Sprite);
  f.Enum("Type", &Image::Type, {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  // The declared name differs from the member's: "FillMethod" is stored in Method.
  f.Enum("FillMethod", &Image::Method,
         {{"Horizontal", FillMethod::Horizontal},
          {"Vertical", FillMethod::Vertical},
          {"Radial360", FillMethod::Radial360}});
  f.Field("FillOrigin", &Image::FillOrigin);
  f.Field("Clockwise", &Image::Clockwise);
  f.Field("FillAmount", &Image::FillAmount);
  f.Field("CornerRadius", &Image::CornerRadius);
  f.Field("ShadowSize", &Image::ShadowSize);
}

void Label::Describe(FieldList<Label>& f) {
  f.Include<Graphic>();
  f.Field("Text", &Label::Text);
  f.Field("FontSize", &Label::FontSize);
  f.Enum("Alignment", &Label::Alignment,
         {{"TopLeft", TextAlignment::TopLeft},
          {"Top", TextAlignment::Top},
          {"TopRight", TextAlignment::TopRight},
          {"Left", TextAlignment::Left},
          {"Center", TextAlignment::Center},
          {"Right", TextAlignment::Right},
          {"BottomLeft", TextAlignment::BottomLeft},
          {"Bottom", TextAlignment::Bottom},
          {"BottomRight", TextAlignment::BottomRight}});
  f.Enum(
      "Overflow", &Label::Overflow,
      {{"Overflow", TextOverflow::Overflow}, {"Clip", TextOverflow::Clip}, {"ShrinkToFit", TextOverflow::ShrinkToFit}});
  f.Field("Bold", &Label::Bold);
  f.Field("WordWrap", &Label::WordWrap);
  f.Field("OutlineWidth", &Label::OutlineWidth);
  f.Field("OutlineColor", &Label::OutlineColor);
  f.Field("ShadowOffset", &Label::ShadowOffset);
  f.Field("SpriteSheet", &Label::SpriteSheet);
  f.Field("SpriteColumns", &Label::SpriteColumns);
  f.Field("SpriteRows", &Label::SpriteRows);
}

void CanvasGroup::Describe(FieldList<CanvasGroup>& f) {
  f.Field("Alpha", &CanvasGroup::Alpha);
  f.Field("Interactable", &CanvasGroup::Interactable);
  f.Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts);
}

void Button::Describe(FieldList<Button>& f) {
  f.Field("Interactable", &Button::Interactable);
  f.Field("PressedColor", &Button::PressedColor);
  f.Field("DisabledColor", &Button::DisabledColor);
}

// Interactable is not looked at here, so a caller that should respect it has to check first.
void Button::Click() {
  // A listener may add or remove listeners: run the ones there were at the click.
  const std::vector<std::function<void()>> listeners = _listeners;
  for (const auto& l : listeners) l();
  // An empty std::function tests false, so having no observer is fine.
  if (const auto& observer = ClickObserver()) observer(*this);
}

std::function<void(Button&)>& Button::ClickObserver() {
  static std::function<void(Button&)> observer;
  return observer;
}

void Slider::Describe(FieldList<Slider>& f) {
  f.Field("Interactable", &Slider::Interactable);
  f.Field("FillRect", &Slider::FillRect);
  // Bound to the private member itself, so a write through this pointer skips SetValue's clamp,
  // fill update and listeners.
  f.Field("Value", &Slider::_value);
}

void Slider::SetValue(float value) {
  const float v = Math::Clamp01(value);
  // Compared after clamping, so setting 1.5 on a slider already at 1 notifies nobody. This also
  // ends the recursion when a listener sets the same value again.
  if (v == _value) return;
  _value = v;
  // The fill is updated before the listeners run, so they see it match the value.
  ApplyFill();
  const auto listeners = _listeners;
  // Passes the current _value, not v: if one listener sets another value, the listeners after it
  // receive the newer one.
  for (const auto& l : listeners) l(_value);
}

void Slider::ApplyFill() const {
  SceneObject* fill = FillRect.Get();
  if (fill == nullptr) return;
  // Only the right anchor moves. With AnchorMin.x at 0, a value of 0.3 anchors the fill across 30%
  // of its parent, and the next ApplyLayout picks up the changed anchor.
  if (RectTransform* rt = fill->GetComponent<RectTransform>()) rt->AnchorMax.x = _value;
}

}  // namespace Engine::Ui
