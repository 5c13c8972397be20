// Entity templates of the hazards and pickups: each binds its object and gives
// the entity its record from the designer's references.
#pragma once

#include <cstdint>

#include "game/hazards/HazardComponents.h"
#include "game/scene_bridges/ViewElement.h"

// Has no designer fields of its own; the ball's starting direction comes from the way its object
// faces.
class BallTemplate final : public Modules::ViewHub::ViewElement {
 public:
  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<BallTemplate>& f) { f.Include<Modules::ViewHub::ViewElement>(); }
};

class GeyserTemplate final : public Modules::ViewHub::ViewElement {
 public:
  // May be empty: the geyser then lifts characters without a visible jet.
  Engine::ComponentHandle<Engine::ParticleEffect> ParticleSystem;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<GeyserTemplate>& f);
};

class PlatformTemplate final : public Modules::ViewHub::ViewElement {
 public:
  Engine::ComponentHandle<PlatformTrigger> Trigger;
  Engine::ComponentHandle<Engine::Animator> Animator;
  // On by default here but off in the Platform record, so the record has the designer's choice
  // only after OnSpawn.
  bool UseConfigSettings = true;
  float TremorTime = 1.0f;
  int32_t TriggerCounter = 1;
  bool TriggerOnEnter = true;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<PlatformTemplate>& f);
};

class BoostTemplate final : public Modules::ViewHub::ViewElement {
 public:
  // Reach is measured from this model, or from the bound object if it is empty; the model is
  // hidden on pickup.
  Engine::ObjectHandle Renderer;
  Engine::ComponentHandle<Engine::ParticleEffect> ParticleSystem;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<BoostTemplate>& f);
};

class RandomBoostSpawnTemplate final : public Modules::ViewHub::ViewElement {
 public:
  // Horizontal spread of the drop: at 2 the boost lands up to 2 units to the side, at 0 straight
  // below the point.
  float Radius = 2.0f;
  // If empty, the point is used up without dropping anything.
  Engine::ObjectHandle BoostGO;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<RandomBoostSpawnTemplate>& f);
};

class CollectableTemplate final : public Modules::ViewHub::ViewElement {
 public:
  // Switched on as an object at pickup, whoever takes the coin.
  Engine::ObjectHandle Particles;
  // Flies to the counter for the player; without it no flight starts.
  Engine::ObjectHandle Renderer;
  Engine::ComponentHandle<Engine::Animator> Animator;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<CollectableTemplate>& f);
};
