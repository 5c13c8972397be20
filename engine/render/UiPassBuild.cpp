// Turns one canvas's widgets into UI vertices, in hierarchy order.
#include <algorithm>
#include <cmath>

#include "engine/render/TextFont.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/UiPass.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiTree.h"

namespace Engine {
namespace {

// Alpha is multiplied as well, so a button's state colour can fade its image, not just darken it.
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Pixels per reference unit for this widget, its transform's scale included.
float WidgetScale(const Ui::WidgetVisit& w) {
  // Compares the rectangle shown on screen with the one from layout. A canvas scale of 2 with a
  // height of 40 shown as 60 gives 3. Height decides, width is used when the height is zero, and
  // an empty widget keeps the canvas scale.
  const Ui::RectTransform* rt = w.Object.GetComponent<Ui::RectTransform>();
  if (rt == nullptr) return w.Scale;
  const Vec2 laid = rt->LayoutRect().Size();
  const Vec2 shown = rt->ScreenRect().Size();
  if (laid.y > 0.0f) return w.Scale * shown.y / laid.y;
  if (laid.x > 0.0f) return w.Scale * shown.x / laid.x;
  return w.Scale;
}

// Where a widget's vertices go: every rotated object from the widget up to its
// canvas turns them about its own pivot (rotation about the screen's z axis,
// positive counter-clockwise). Layout itself ignores rotation, as hit tests do.
UiAffine WidgetTransform(const SceneObject& object, const SceneObject& canvasObject) {
  UiAffine transform;
  for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->Parent()) {
    float z = t->LocalEulerAngles().z;
    // Brings the angle near zero from both sides, so 350 becomes -10 and 359.9999 counts as no
    // rotation.
    if (z > 180.0f) z -= 360.0f;
    if (std::abs(z) > 1e-3f) {
      if (const auto* rt = t->Object().GetComponent<Ui::RectTransform>()) {
        const Ui::Rect& r = rt->ScreenRect();
        // The widget's own turn is applied first and its parents' after it. The pivots can
        // therefore be read from the unrotated rectangles, as each outer turn carries the inner
        // ones along.
        transform = transform.ThenRotate(z, r.Min + r.Size() * rt->Pivot);
      }
    }
    // The check follows the turn, so the canvas's own rotation is included.
    if (&t->Object() == &canvasObject) break;
  }
  return transform;
}

// A golden coin, for "<sprite=N>" in a label without a sprite sheet.
constexpr Color kCoin{1.0f, 0.78f, 0.15f, 1.0f};

}  // namespace

// Appends to the mesh that Draw cleared, so canvases built later paint over earlier ones. Within a
// widget the images go first and the labels on top.
void UiPass::BuildCanvas(Ui::Canvas& canvas, RenderFrame& frame) {
  const unsigned atlas = _atlas;
  // One point of the atlas, passed as both uv corners, so solid shapes can share a batch with
  // text.
  const Vec2 solid = _font->SolidUv();
  auto textureOf = [&](const std::string& path) -> unsigned {
    return frame.Textures != nullptr ? frame.Textures->Get(path) : atlas;
  };

  Ui::VisitWidgets(canvas, [&](const Ui::WidgetVisit& w) {
    const float alpha = Math::Clamp01(w.Groups.Alpha);
    if (alpha <= 0.0f) return;
    const float scale = WidgetScale(w);
    // Set for each widget, because the mesh would otherwise keep the turn of the one before.
    _mesh.SetTransform(WidgetTransform(w.Object, canvas.Object()));

    for (Ui::Image* image : w.Object.GetComponents<Ui::Image>()) {
      if (!image->IsActiveAndEnabled()) continue;
      Color tint = image->Color;
      if (const Ui::Button* b = w.Object.GetComponent<Ui::Button>(); b != nullptr && b->IsActiveAndEnabled()) {
        // Disabled is tested before pressed, and a group that is not interactable disables the
        // buttons in it.
        if (!b->Interactable || !w.Groups.Interactable) {
          tint = Multiply(tint, b->DisabledColor);
        } else if (b->IsPressed()) {
          tint = Multiply(tint, b->PressedColor);
        }
      }
      tint.a *= alpha;
      if (tint.a <= 0.0f) continue;
      ShapeStyle style;
      style.Radius = image->CornerRadius * scale;
      if (image->ShadowSize > 0.0f) {
        // A shadow size of 10 at scale 2 gives s = 20: the box moves down by 8, grows by 6 each
        // way and fades over 10 pixels. The reach of 20 per side is wider than that fade, so it
        // does not cut the shadow.
        const float s = image->ShadowSize * scale;
        Ui::Rect shadow = w.Area;
        shadow.Min += Vec2(-s * 0.15f, -s * 0.55f);
        shadow.Max += Vec2(s * 0.15f, -s * 0.25f);
        _mesh.UseTexture(atlas);
        const ShapeStyle soft{style.Radius + s * 0.2f, s * 0.5f};
        const Ui::Rect reach{shadow.Min - Vec2(s), shadow.Max + Vec2(s)};
        _mesh.AddBox(shadow, reach, solid, solid, Color(0.05f, 0.05f, 0.15f, 0.3f * tint.a), soft);
      }
      if (image->Sprite.empty()) {
        _mesh.UseTexture(atlas);
        _mesh.AddFilled(w.Area, *image, solid, solid, tint, style);
      } else {
        _mesh.UseTexture(textureOf(image->Sprite));
        _mesh.AddFilled(w.Area, *image, Vec2(0.0f), Vec2(1.0f), tint, style);
      }
    }

    for (Ui::Label* label : w.Object.GetComponents<Ui::Label>()) {
      if (!label->IsActiveAndEnabled() || label->Text.empty()) continue;
      Ui::TextStyle base;
      base.Tint = label->Color;
      // The label's alpha is taken out here and applied later through labelAlpha, which also fades
      // sprites, outline and shadow. Left in, it would count twice for text in the base colour,
      // turning 0.5 into 0.25.
      base.Tint.a = 1.0f;
      base.Size = label->FontSize;
      base.Bold = label->Bold;
      const float labelAlpha = label->Color.a * alpha;
      if (labelAlpha <= 0.0f) continue;
      const TextBlock block = LayoutLabelText(*_font, Ui::ParseRichText(label->Text, base), w.Area, label->Alignment,
                                              label->WordWrap, scale, label->Overflow);
      // Outline and shadow go with the text's own scale, so shrunk text keeps its look.
      const float textScale = block.Scale;
      // Converts an outline width in screen pixels to the distance units of the atlas. A glyph
      // drawn at half the bake size covers two baked pixels per screen pixel, so its threshold
      // doubles. The cap of 0.45 keeps the shader's outer edge, 0.5 minus the threshold, above
      // zero. It depends on the glyph's size because one label can mix sizes.
      auto outlineFor = [&](float size) {
        if (label->OutlineWidth <= 0.0f || size <= 0.0f) return 0.0f;
        const float px = label->OutlineWidth * textScale;
        return std::min(px * _font->DistancePerPixel() * TextFont::kBakeSize / size, 0.45f);
      };
      Color outline = label->OutlineColor;
      outline.a *= labelAlpha;
      // Clipping cuts the quads themselves (not a scissor), so clipped labels
      // still share the canvas's one draw call.
      const bool clip = label->Overflow == Ui::TextOverflow::Clip;
      // ClipGlyph changes the glyph it is given, so the loops below work on copies and leave the
      // block intact. The cut is made before the widget's rotation, so it turns with the widget.
      auto visibleGlyph = [&](PlacedGlyph& g) { return !clip || ClipGlyph(g, w.Area); };
      auto visibleBox = [&](const Ui::Rect& box, Ui::Rect& visible) {
        visible = box;
        return !clip || Intersect(box, w.Area, visible);
      };

      // All shadows go in before any glyph, so none falls on top of a neighbouring letter.
      if (label->ShadowOffset > 0.0f) {
        const Vec2 offset(0.0f, -label->ShadowOffset * textScale);
        _mesh.UseTexture(atlas);
        for (PlacedGlyph g : block.Glyphs) {
          if (g.Sprite >= 0) continue;
          g.Min += offset;
          g.Max += offset;
          if (!visibleGlyph(g)) continue;
          Color shade(0.0f, 0.0f, 0.1f, 0.35f * labelAlpha * g.Tint.a);
          // The outline gets the shadow's own colour, so the shadow has the shape of the outlined
          // letter.
          Color shadeOutline = shade;
          _mesh.AddGlyph(g.Min, g.Max, g.UvMin, g.UvMax, shade, outlineFor(g.Size), shadeOutline);
        }
      }
      for (PlacedGlyph g : block.Glyphs) {
        if (g.Sprite >= 0) {
          const Ui::Rect box{g.Min, g.Max};
          Ui::Rect shown;
          if (!visibleBox(box, shown)) continue;
          if (label->SpriteSheet.empty()) {
            _mesh.UseTexture(atlas);
            // A radius of half the width turns the square into a disc. For a 20 pixel sprite the
            // rim has radius 10, and the face is inset by 1.8 with radius 8.2.
            const float r = (g.Max.x - g.Min.x) * 0.5f;
            _mesh.AddBox(box, shown, solid, solid, Color(0.75f, 0.45f, 0.05f, labelAlpha), {r, 0.75f});
            const Ui::Rect inner{g.Min + Vec2(r * 0.18f), g.Max - Vec2(r * 0.18f)};
            Ui::Rect innerShown;
            if (!visibleBox(inner, innerShown)) continue;
            Color face = kCoin;
            face.a = labelAlpha;
            _mesh.AddBox(inner, innerShown, solid, solid, face, {r * 0.82f, 0.75f});
            continue;
          }
          const int columns = std::max(1, label->SpriteColumns);
          const int rows = std::max(1, label->SpriteRows);
          // Numbers past the end wrap around: sprite 17 on a 4 by 4 sheet is cell 1. The minimum
          // of one row and column prevents division by zero.
          const int cell = g.Sprite % (columns * rows);
          const float u0 = static_cast<float>(cell % columns) / static_cast<float>(columns);
          // Cells count from the top row, but v runs upwards. On a 4 by 4 sheet, cell 6 is column
          // 2 of row 1, with u and v both from 0.5 to 0.75.
          const float v1 = 1.0f - static_cast<float>(cell / columns) / static_cast<float>(rows);
          const Vec2 uvMin(u0, v1 - 1.0f / static_cast<float>(rows));
          const Vec2 uvMax(u0 + 1.0f / static_cast<float>(columns), v1);
          // A sheet in the middle of text splits the batch, and the next glyph switches back to
          // the atlas.
          _mesh.UseTexture(textureOf(label->SpriteSheet));
          _mesh.AddBox(box, shown, uvMin, uvMax, Color(1.0f, 1.0f, 1.0f, labelAlpha), {0.0f, 0.01f});
          continue;
        }
        if (!visibleGlyph(g)) continue;
        Color tint = g.Tint;
        tint.a *= labelAlpha;
        _mesh.UseTexture(atlas);
        _mesh.AddGlyph(g.Min, g.Max, g.UvMin, g.UvMax, tint, outlineFor(g.Size), outline);
      }
    }
  });
}

}  // namespace Engine
