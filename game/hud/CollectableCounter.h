// The race HUD's coin counter: the player's lifetime coin total.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/ui/Label.h"
#include "game/screens/AUIEntity.h"

class CollectableCounter : public UICoreECS::AUIEntity {
 public:
  Engine::ComponentHandle<Engine::Ui::Label> text;

  static void Describe(Engine::FieldList<CollectableCounter>& f);

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  void SetCount(int count);
};
