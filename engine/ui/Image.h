// A UI image: a solid or sprite-textured rectangle with optional rounded
// corners and a soft drop shadow, filled fully or partly (horizontal, vertical
// or radial, from a chosen origin).
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Engine::Ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::string Sprite;  // texture path in content; empty draws solid colour
  ImageType Type = ImageType::Simple;
  FillMethod Method = FillMethod::Horizontal;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom,
  // 1 right, 2 top, 3 left; radial fills run clockwise unless not Clockwise.
  int FillOrigin = 0;
  bool Clockwise = true;
  float FillAmount = 1.0f;
  float CornerRadius = 0.0f;  // reference units
  float ShadowSize = 0.0f;    // reference units of soft shadow below; 0 for none

  static void Describe(FieldList<Image>& f);

  void SetFillAmount(float amount) { FillAmount = Math::Clamp01(amount); }
};

}  // namespace Engine::Ui
