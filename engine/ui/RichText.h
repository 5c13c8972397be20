// Rich text for labels, split into runs of one style: <color=name|#hex>,
// <b>, <size=N> (reference units) and inline sprites <sprite=N>. Tags nest; a
// close pops the innermost open tag of its kind; anything that is not a known
// tag stays as text, so "a < b" shows as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine::Ui {

struct TextStyle {
  Color Tint = Color::White();
  float Size = 36.0f;
  bool Bold = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextRun {
  std::string Text;  // empty for a sprite
  TextStyle Style;
  int Sprite = -1;  // the sprite-sheet cell of an inline sprite
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyle& base);

// A colour name ("red", "orange", ...) or "#rgb", "#rrggbb", "#rrggbbaa".
bool ParseColorValue(std::string_view value, Color& out);

}  // namespace Engine::Ui
