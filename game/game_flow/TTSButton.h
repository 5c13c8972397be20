// The tap-to-start area: a press (not a click) anywhere on it starts the race.
// It sits on the screen's full-size graphic or one of its ancestors, which is
// where the UI delivers pointer-down events.
#pragma once

#include "engine/ecs/WorldRef.h"

#include "engine/scene/Fields.h"
#include "game/screens/AUIEntity.h"

namespace Modules::Rungmark {

class TTSButton : public UICoreECS::AUIEntity {
 public:
  static void Describe(Engine::FieldList<TTSButton>&) {}

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  void OnPointerDown(const Engine::PointerEventData& data) override;

 private:
  Engine::Ecs::WorldRef _world;
};

}  // namespace Modules::Rungmark
