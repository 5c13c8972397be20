// The race HUD's boost icon: a bolt that drains as the player's boost runs out,
// shown and hidden by its animator's "Active" flag.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/ui/Image.h"
#include "game/screens/AUIEntity.h"

class BoostTimer : public UICoreECS::AUIEntity {
 public:
  static constexpr const char* ActiveParameter = "Active";

  Engine::ComponentHandle<Engine::Ui::Image> Icon;
  Engine::ComponentHandle<Engine::Ui::Image> BackIcon;
  Engine::ComponentHandle<Engine::Animator> animator;

  static void Describe(Engine::FieldList<BoostTimer>& f);

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  void SetProgress(float progress);
  void SetActive(bool value);
  bool IsActive() const { return active; }

 private:
  bool active = false;
};
