/*
 * Copies the values set on a level's templates into components when their entities spawn.
 * NpcSystem reads the level settings from there and falls back to defaults while no such entity
 * exists.
 */
#include "game/race/LevelTemplates.h"

void LevelConfigTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  LevelConfig& config = entity.Get<LevelConfig>();
  config.PlanksForWin = PlanksForWin;
  config.EnemyMaxPlanksInHand = EnemyMaxPlanksInHand;
  config.NpcSpeedMult = NpcSpeedMult;
}

// The strings are separate from the C++ names, so renaming a member does not rename its field.
void LevelConfigTemplate::Describe(Engine::FieldList<LevelConfigTemplate>& f) {
  f.Include<Modules::ViewHub::ViewElement>();
  f.Field("PlanksForWin", &LevelConfigTemplate::PlanksForWin);
  f.Field("EnemyMaxPlanksInHand", &LevelConfigTemplate::EnemyMaxPlanksInHand);
  f.Field("NpcSpeedMult", &LevelConfigTemplate::NpcSpeedMult);
}

void FinishTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  entity.Get<Finish>().FinishPoint = FinishPoint;
}

void FinishTemplate::Describe(Engine::FieldList<FinishTemplate>& f) {
  f.Include<Modules::ViewHub::ViewElement>();
  f.Field("FinishPoint", &FinishTemplate::FinishPoint);
}
