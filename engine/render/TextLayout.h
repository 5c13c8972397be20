// Places a label's rich text inside its rectangle: word wrap, lines of mixed
// sizes, alignment, kerning, and inline sprites as squares on the baseline.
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
};

TextBlock LayoutText(const TextFont& font, const std::vector<Ui::TextRun>& runs, const Ui::Rect& area,
                     Ui::TextAlignment alignment, bool wrap, float scale);

}  // namespace Engine
