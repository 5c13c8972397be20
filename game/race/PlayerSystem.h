// Moves the player's character: a floating on-screen joystick sets the running
// direction and pace (screen x to world x, screen y to world z), steering
// accelerates the body, the speed is capped, and a short ray tells whether the
// character stands on walkable ground. Outside play the character stands still.
#pragma once

#include "engine/core/Math.h"
#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/InputTags.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"

class PlayerSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr float GroundRayLength = 0.3f;
  static constexpr float LandingDustAfter = 0.5f;  // seconds in the air
  static constexpr float AirborneSpeedCap = 0.5f;

  explicit PlayerSystem(const PlayerConfig& config) : _config(config) {}
  void Run() override;

  // The joystick's state, for the HUD and tests.
  Engine::Vec2 HoldOrigin() const { return holdOrigin; }
  Engine::Vec2 Direction() const { return newDir; }
  float DragFactor() const { return velocityDiffMult; }

 private:
  using SceneView = Modules::ViewHub::SceneView;

  // True when this frame's drag steers.
  bool JoystickStep();
  bool TestGround(const Character& character) const;
  void Move(int i, bool steering, float dt);

  const PlayerConfig& _config;
  // Kept for the whole run of the program: the character resumes in the last
  // steered direction when play starts again.
  bool lastFrameHold = false;
  Engine::Vec2 holdOrigin{0.0f};
  Engine::Vec2 newDir{0.0f};
  float velocityDiffMult = 0.0f;

  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Player, Modules::UPhysics::RigidbodyComponent, SceneView, Character>>
      _players{this, "_players"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::UserInput::OnScreenHold>> _hold{this, "_hold"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
};
