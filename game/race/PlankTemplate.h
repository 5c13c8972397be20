// Entity template of a plank: a free plank at unit scale with its renderer.
#pragma once

#include "game/race/RaceComponents.h"
#include "game/scene_bridges/ViewElement.h"

class PlankTemplate final : public Modules::ViewHub::ViewElement {
 public:
  Engine::ComponentHandle<Engine::MeshRenderer> Renderer;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<PlankTemplate>& f);
};
