// A rich-text label: text with <color=...>, <b>, <size=N> and inline sprites
// <sprite=N> taken from a sprite sheet of equal cells.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Engine::Ui {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// What a label does with text that does not fit its rectangle: draw it anyway,
// cut it at the rectangle's edges, or scale it down until it fits.
enum class TextOverflow { Overflow, Clip, ShrinkToFit };

class Label : public Graphic {
 public:
  std::string Text;
  float FontSize = 36.0f;  // reference units
  TextAlignment Alignment = TextAlignment::Center;
  bool Bold = false;
  bool WordWrap = true;
  TextOverflow Overflow = TextOverflow::Overflow;
  float OutlineWidth = 0.0f;  // reference units; 0 for none
  Engine::Color OutlineColor{0.0f, 0.0f, 0.0f, 0.85f};
  float ShadowOffset = 0.0f;  // reference units of a dark drop shadow; 0 for none
  std::string SpriteSheet;    // texture path for <sprite=N>
  int SpriteColumns = 1;
  int SpriteRows = 1;

  static void Describe(FieldList<Label>& f);

  void SetText(std::string text) { Text = std::move(text); }
};

}  // namespace Engine::Ui
