// Knockdowns and character animation: a struck character is stopped and thrown
// once away from what hit it; every frame each animator hears the character's
// situation, and a published winner fires "Win" on it and "Loose" on the rest.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"

class CharacterSystem final : public Engine::Ecs::IRunSystem {
 public:
  // The runner controller's parameters.
  static constexpr const char* RunParameter = "Run";
  static constexpr const char* HasPlanksParameter = "HasPlanks";
  static constexpr const char* FallParameter = "Fall";
  static constexpr const char* OnTopParameter = "OnTop";
  static constexpr const char* WinTrigger = "Win";
  static constexpr const char* LooseTrigger = "Loose";

  explicit CharacterSystem(const CharacterConfig& config) : _config(config) {}
  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  void ResolveKnockdowns(float dt);
  void Animate();

  const CharacterConfig& _config;
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, Knockdown, Modules::UPhysics::RigidbodyComponent, SceneView>>
      _knocked{this, "_knocked"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, PlankHolder, SceneView>> _characters{this, "_characters"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<WinInfo>> _winners{this, "_winners"};
};
