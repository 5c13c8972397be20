// The base of everything drawn on a canvas: a colour and whether the pointer
// can hit it.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine::Ui {

class Graphic : public SceneComponent {
 public:
  Engine::Color Color = Engine::Color::White();
  bool RaycastTarget = true;

  static void Describe(FieldList<Graphic>& f);
};

}  // namespace Engine::Ui
