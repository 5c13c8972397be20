// Spawns an effect where a ray from the main camera through the pointer hits
// the scene, when the player presses on the object.
#pragma once

#include "engine/content/Prefab.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Modules::Utils::SceneComponents {

class TapFX : public Engine::SceneComponent {
 public:
  Engine::AssetRef<Engine::Prefab> Effect;

  static void Describe(Engine::FieldList<TapFX>& f) { f.Field("Effect", &TapFX::Effect); }

  void OnPointerDown(const Engine::PointerEventData& data) override;
};

}  // namespace Modules::Utils::SceneComponents
