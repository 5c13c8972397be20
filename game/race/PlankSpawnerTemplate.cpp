/*
 * Fills a PlankSpawner record from the template's values at spawn; PlankSpawnerSystem then works
 * through that record and keeps its own progress in it.
 */
#include "game/race/PlankSpawnerTemplate.h"

void PlankSpawnerTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  PlankSpawner& spawner = entity.Get<PlankSpawner>();
  // Starting from a default record keeps progress such as the stock pointer or the trigger from
  // carrying over if the component was already in use.
  spawner = PlankSpawner{};
  spawner.PlanksGO = PlanksGO;
  spawner.PlanksNumberTrigger = PlanksNumberTrigger;
  spawner.MaxSpawnNumber = MaxSpawnNumber;
  spawner.TimerLatency = TimerLatency;
  spawner.RandomZone = RandomZone;
}

void PlankSpawnerTemplate::Describe(Engine::FieldList<PlankSpawnerTemplate>& f) {
  f.Include<Modules::ViewHub::ViewElement>();
  f.Field("PlanksGO", &PlankSpawnerTemplate::PlanksGO);
  f.Field("PlanksNumberTrigger", &PlankSpawnerTemplate::PlanksNumberTrigger);
  f.Field("MaxSpawnNumber", &PlankSpawnerTemplate::MaxSpawnNumber);
  f.Field("TimerLatency", &PlankSpawnerTemplate::TimerLatency);
  f.Field("RandomZone", &PlankSpawnerTemplate::RandomZone);
}
