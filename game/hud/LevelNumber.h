// The race HUD's level label: "Level " and the one-based level number.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/ui/Label.h"
#include "game/screens/AUIEntity.h"

class LevelNumber : public UICoreECS::AUIEntity {
 public:
  Engine::ComponentHandle<Engine::Ui::Label> TextComponent;

  static void Describe(Engine::FieldList<LevelNumber>& f);

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  void SetLevel(int level);
};
