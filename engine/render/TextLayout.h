// Places a label's rich text inside its rectangle: word wrap, lines of mixed
// sizes, alignment, kerning, inline sprites as squares on the baseline, and what
// happens to text that does not fit (drawn over, cut at the edges, shrunk).
// Plain arithmetic over the font's metrics, so it is the same with or without GL.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

namespace Engine {

class TextFont;

struct PlacedGlyph {
  Vec2 Min{0.0f};  // screen pixels
  Vec2 Max{0.0f};
  Vec2 UvMin{0.0f};
  Vec2 UvMax{0.0f};
  Color Tint;
  bool Bold = false;
  int Sprite = -1;    // a sprite-sheet cell instead of a glyph
  float Size = 0.0f;  // pixels per em
};

struct TextBlock {
  std::vector<PlacedGlyph> Glyphs;
  Ui::Rect Bounds;  // of the laid-out lines
  int Lines = 0;
  float Scale = 0.0f;  // pixels per reference unit the text was laid out at
};

TextBlock LayoutText(const TextFont& font, const std::vector<Ui::TextRun>& runs, const Ui::Rect& area,
                     Ui::TextAlignment alignment, bool wrap, float scale);

// Shrink-to-fit never goes below this share of the label's own size: past it
// the text is unreadable anyway, and it overflows instead.
constexpr float kMinShrink = 0.1f;

// LayoutText as a label's overflow mode asks: ShrinkToFit lays the text out at
// the largest scale (up to `scale`) whose lines fit `area`; the other modes lay
// it out as it is (clipping happens when the glyphs are drawn, see ClipGlyph).
TextBlock LayoutLabelText(const TextFont& font, const std::vector<Ui::TextRun>& runs, const Ui::Rect& area,
                          Ui::TextAlignment alignment, bool wrap, float scale, Ui::TextOverflow overflow);

// True when the laid-out lines lie within `area` (half a pixel of slack).
bool FitsIn(const TextBlock& block, const Ui::Rect& area);

// The part of `glyph` inside `clip`, its atlas coordinates cut in proportion so
// the visible part looks exactly as before; false when nothing is left.
bool ClipGlyph(PlacedGlyph& glyph, const Ui::Rect& clip);
// The overlap of two rectangles; false when they do not overlap.
bool Intersect(const Ui::Rect& a, const Ui::Rect& b, Ui::Rect& out);

}  // namespace Engine
