/*
 * Fills a runner's entity from the designer's references, after the base class has done its own
 * spawn work. A new reference has to be added in three places: the class, `Describe`, and the
 * copying in `OnSpawn`.
 */
#include "game/race/CharacterTemplate.h"

#include "engine/core/Random.h"

void CharacterTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  Character& character = entity.Get<Character>();
  // Marks the id as not yet assigned; 0 would make the camera focus take this character for the
  // player.
  character.Id = -1;
  character.Rigidbody = Rigidbody;
  character.Agent = Agent;
  character.SensorOrigin = SensorOrigin;
  character.BoostParticle = BoostParticle;
  character.Smoke = Smoke;
  character.Animator = Animator;
  character.Renderer = Renderer;
  character.AoeRenderer = AoeRenderer;

  PlankHolder& holder = entity.Get<PlankHolder>();
  holder.Offset = Offset;
  holder.HolderTransform = HolderTransform;

  if (Engine::Animator* animator = Animator.Get()) {
    // The upper bound is excluded, hence the + 1: r runs from -2 to 2 and the speed from 0.8 to
    // 1.2.
    const int r = Engine::Random::Range(-SpeedSteps, SpeedSteps + 1);
    animator->SetFloat("RandomSpeed", 1.0f + SpeedStep * static_cast<float>(r));
    animator->SetFloat("RandomOffset", Engine::Random::Range(0.0f, MaxRunOffset));
  }
}

void CharacterTemplate::Describe(Engine::FieldList<CharacterTemplate>& f) {
  f.Include<Modules::ViewHub::ViewElement>();
  f.Field("Rigidbody", &CharacterTemplate::Rigidbody);
  f.Field("HolderTransform", &CharacterTemplate::HolderTransform);
  f.Field("Offset", &CharacterTemplate::Offset);
  f.Field("Agent", &CharacterTemplate::Agent);
  f.Field("SensorOrigin", &CharacterTemplate::SensorOrigin);
  f.Field("BoostParticle", &CharacterTemplate::BoostParticle);
  f.Field("Smoke", &CharacterTemplate::Smoke);
  f.Field("Animator", &CharacterTemplate::Animator);
  f.Field("Renderer", &CharacterTemplate::Renderer);
  f.Field("AoeRenderer", &CharacterTemplate::AoeRenderer);
}
