// Entity template of a staircase: its step anchor, drop-off zone, previews,
// marker and the renderers that take the owner's colour.
#pragma once

#include <vector>

#include "game/race/RaceComponents.h"
#include "game/scene_bridges/ViewElement.h"

class StairsTemplate final : public Modules::ViewHub::ViewElement {
 public:
  Engine::ObjectHandle HolderTransform;
  Engine::Vec3 Offset{0.0f, 0.3f, 0.5f};
  Engine::ObjectHandle Center;
  float Radius = 1.5f;
  Engine::ObjectHandle Arrow;
  std::vector<Engine::ComponentHandle<Engine::MeshRenderer>> Renderers;
  std::vector<Engine::ObjectHandle> Ghosts;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<StairsTemplate>& f);
};
