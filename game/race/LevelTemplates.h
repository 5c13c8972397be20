// Entity templates of a level's own records: its race settings, its finish point
// and the 3D staircase arrow (which carries nothing but the binding).
#pragma once

#include "game/race/RaceComponents.h"
#include "game/scene_bridges/ViewElement.h"

class LevelConfigTemplate final : public Modules::ViewHub::ViewElement {
 public:
  int PlanksForWin = 10;
  int EnemyMaxPlanksInHand = 2;
  float NpcSpeedMult = 1.0f;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<LevelConfigTemplate>& f);
};

class FinishTemplate final : public Modules::ViewHub::ViewElement {
 public:
  Engine::ObjectHandle FinishPoint;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<FinishTemplate>& f);
};

class ArrowStairs3DTemplate final : public Modules::ViewHub::ViewElement {
 public:
  static void Describe(Engine::FieldList<ArrowStairs3DTemplate>& f) { f.Include<Modules::ViewHub::ViewElement>(); }
};
