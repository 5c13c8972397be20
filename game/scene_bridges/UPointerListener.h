// Tags its entity with PointerDown when the engine reports a press on its object.
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/scene/Fields.h"
#include "game/scene_bridges/ViewComponent.h"

namespace Modules::UserInput {

class UPointerListener final : public ViewHub::ViewComponent {
 public:
  void EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World& world, bool parentOnScene) override;
  void OnPointerDown(const Engine::PointerEventData& data) override;
  static void Describe(Engine::FieldList<UPointerListener>& f) { f.Include<ViewHub::ViewComponent>(); }

  Engine::Ecs::Entity Bound() const { return _entity; }

 private:
  Engine::Ecs::Entity _entity;
};

}  // namespace Modules::UserInput
