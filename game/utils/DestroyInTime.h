// Ends its own scene object a set time after it is created.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Modules::Utils::SceneComponents {

class DestroyInTime : public Engine::SceneComponent {
 public:
  float LifeTime = 1.0f;  // seconds of game time

  static void Describe(Engine::FieldList<DestroyInTime>& f) { f.Field("LifeTime", &DestroyInTime::LifeTime); }

 protected:
  void Awake() override;
};

}  // namespace Modules::Utils::SceneComponents
