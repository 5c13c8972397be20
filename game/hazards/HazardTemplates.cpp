/*
 * Turns designer fields into the components that the hazard systems filter on. Each OnSpawn runs
 * the ViewElement step first, then obtains the record and fills it; fields it does not set keep
 * the record's defaults. Each Describe includes the ViewElement fields before adding its own.
 */
#include "game/hazards/HazardTemplates.h"

#include "engine/scene/SceneObject.h"

using Modules::ViewHub::ViewElement;

void BallTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  Ball& ball = entity.Get<Ball>();
  ball.lastDir = GetTransform().Forward();
  // The record's default of 0 could be read as a competitor id, so "none" has to be set
  // explicitly.
  ball.Enemy = -1;
}

void GeyserTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  // Timer and Work stay at their defaults, which GeyserSystem turns into an "on" phase at its
  // first run.
  entity.Get<Geyser>().ParticleSystem = ParticleSystem;
}

void GeyserTemplate::Describe(Engine::FieldList<GeyserTemplate>& f) {
  f.Include<ViewElement>();
  f.Field("ParticleSystem", &GeyserTemplate::ParticleSystem);
}

void PlatformTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  Platform& platform = entity.Get<Platform>();
  platform.Trigger = Trigger;
  platform.Animator = Animator;
  platform.TremorTime = TremorTime;
  platform.TriggerOnEnter = TriggerOnEnter;
  platform.UseConfigSettings = UseConfigSettings;
  platform.TriggerCount = TriggerCounter;
  // The trigger gets the same count and mode as the record, so the two start in agreement. A
  // platform without a trigger still gets its record.
  if (PlatformTrigger* trigger = Trigger.Get()) {
    trigger->TriggerCount = TriggerCounter;
    trigger->TriggerOnEnter = TriggerOnEnter;
  }
}

void PlatformTemplate::Describe(Engine::FieldList<PlatformTemplate>& f) {
  f.Include<ViewElement>();
  f.Field("Trigger", &PlatformTemplate::Trigger);
  f.Field("Animator", &PlatformTemplate::Animator);
  f.Field("UseConfigSettings", &PlatformTemplate::UseConfigSettings);
  f.Field("TremorTime", &PlatformTemplate::TremorTime);
  f.Field("TriggerCounter", &PlatformTemplate::TriggerCounter);
  f.Field("TriggerOnEnter", &PlatformTemplate::TriggerOnEnter);
}

void BoostTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  // This record makes the pickup takeable: BoostSystem looks only at entities that have it, and
  // removes it on pickup.
  Boost& boost = entity.Get<Boost>();
  boost.Renderer = Renderer;
  boost.ParticleSystem = ParticleSystem;
}

void BoostTemplate::Describe(Engine::FieldList<BoostTemplate>& f) {
  f.Include<ViewElement>();
  f.Field("Renderer", &BoostTemplate::Renderer);
  f.Field("ParticleSystem", &BoostTemplate::ParticleSystem);
}

void RandomBoostSpawnTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  // Boost and Inited are left alone: BoostSpawnSystem resolves the boost's entity and hides it on
  // its first pass, so this step does not rely on the boost having spawned already.
  RandomBoostSpawn& spawn = entity.Get<RandomBoostSpawn>();
  spawn.Radius = Radius;
  spawn.BoostGO = BoostGO;
}

void RandomBoostSpawnTemplate::Describe(Engine::FieldList<RandomBoostSpawnTemplate>& f) {
  f.Include<ViewElement>();
  f.Field("Radius", &RandomBoostSpawnTemplate::Radius);
  f.Field("BoostGO", &RandomBoostSpawnTemplate::BoostGO);
}

void CollectableTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  // CollectableSystem deletes this record when the coin is taken, so each coin is handed out once.
  Collectable& coin = entity.Get<Collectable>();
  coin.Particles = Particles;
  coin.Renderer = Renderer;
  coin.Animator = Animator;
}

void CollectableTemplate::Describe(Engine::FieldList<CollectableTemplate>& f) {
  f.Include<ViewElement>();
  f.Field("Particles", &CollectableTemplate::Particles);
  f.Field("Renderer", &CollectableTemplate::Renderer);
  f.Field("Animator", &CollectableTemplate::Animator);
}
