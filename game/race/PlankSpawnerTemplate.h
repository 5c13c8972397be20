// Entity template of a plank spawner: its hidden stock and when and where it reveals it.
#pragma once

#include <vector>

#include "game/race/RaceComponents.h"
#include "game/scene_bridges/ViewElement.h"

class PlankSpawnerTemplate final : public Modules::ViewHub::ViewElement {
 public:
  std::vector<Engine::ObjectHandle> PlanksGO;
  int PlanksNumberTrigger = 3;
  int MaxSpawnNumber = 6;
  float TimerLatency = 0.5f;
  Engine::Vec2 RandomZone{2.0f, 2.0f};

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<PlankSpawnerTemplate>& f);
};
