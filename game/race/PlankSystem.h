// Plank pickup and dropping: a character within reach of a free plank takes it
// onto its stack; knocked-down, airborne and losing characters scatter their
// whole stack, and dropped planks are locked against pickup for a second.
#pragma once

#include <vector>

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"

class PlankSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr float PickupReach = 1.5f;
  static constexpr float DropLock = 1.0f;  // seconds a dropped plank cannot be taken
  static constexpr float ScatterSpeed = 10.0f;
  static constexpr float ScatterSpin = 10.0f;

  explicit PlankSystem(const ColorConfig& colors) : _colors(colors) {}
  void Run() override;

  // Scatters the whole stack of `character` (its carry anchor's children) into
  // the container that holds the character.
  static void DropAllPlanks(Engine::Ecs::Entity character, const PlankHolder& holder, const ColorConfig& colors);

 private:
  using SceneView = Modules::ViewHub::SceneView;

  void OfferToHolders(Engine::Ecs::Entity plankEntity, Plank& plank, const Engine::Vec3& position);

  struct HolderAt {
    int Index = 0;  // in _holders
    Engine::Vec3 Position{0.0f};
  };

  const ColorConfig& _colors;
  std::vector<HolderAt> _reach;  // this frame's characters with a body, in filter order
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Plank, SceneView, Modules::UPhysics::RigidbodyComponent>> _planks{
      this, "_planks"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, PlankHolder, SceneView>> _holders{this, "_holders"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PlankHolder, SceneView, Knockdown>> _knocked{this, "_knocked"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PlankHolder, SceneView, Character>, Engine::Ecs::Exc<Knockdown>> _airborne{
      this, "_airborne"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PlankHolder, Character, LooseTag>, Engine::Ecs::Exc<Knockdown>> _losers{
      this, "_losers"};
};
