// Fires an animator trigger when the player presses on the object.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

namespace Modules::Utils::SceneComponents {

class TapAnimTrigger : public Engine::SceneComponent {
 public:
  static void Describe(Engine::FieldList<TapAnimTrigger>& f);

  void OnPointerDown(const Engine::PointerEventData& data) override;

  std::string _triggerKey;
  Engine::ComponentHandle<Engine::Animator> _animator;

 protected:
  void Awake() override;
};

}  // namespace Modules::Utils::SceneComponents
