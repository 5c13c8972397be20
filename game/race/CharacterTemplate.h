// Entity template of a runner: binds the character's object and gives its entity
// the Character and PlankHolder records from the designer's references.
#pragma once

#include "engine/core/Math.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/ViewElement.h"

class CharacterTemplate final : public Modules::ViewHub::ViewElement {
 public:
  // Run cycles differ a little between characters: speed 1 + 0.1 * r for r in
  // -2..2, and a start offset within this range.
  static constexpr int SpeedSteps = 2;
  static constexpr float SpeedStep = 0.1f;
  static constexpr float MaxRunOffset = 0.6f;

  Engine::ComponentHandle<Engine::Rigidbody> Rigidbody;
  Engine::ObjectHandle HolderTransform;
  Engine::Vec3 Offset{0.0f, 0.25f, 0.0f};
  Engine::ComponentHandle<Engine::NavMeshAgent> Agent;
  Engine::ObjectHandle SensorOrigin;
  Engine::ComponentHandle<Engine::ParticleEffect> BoostParticle;
  Engine::ComponentHandle<Engine::ParticleEffect> Smoke;
  Engine::ComponentHandle<Engine::Animator> Animator;
  Engine::ComponentHandle<Engine::CharacterRenderer> Renderer;
  Engine::ComponentHandle<Engine::MeshRenderer> AoeRenderer;

  void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;
  static void Describe(Engine::FieldList<CharacterTemplate>& f);
};
