// The finish sequence: the winner is carried up its staircase, moved to the
// finish point and turned to face the camera, each phase on a fixed time.
#pragma once

#include "engine/core/Math.h"
#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"

class WinAnimatorSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit WinAnimatorSystem(const FinishConfig& config) : _config(config) {}
  void Run() override;

  // Where the sequence is, for tests and debugging.
  bool StairsPassed() const { return _stairsPassed; }
  bool FinishPassed() const { return _finishPassed; }
  int LastWin() const { return _lastWin; }

 private:
  using SceneView = Modules::ViewHub::SceneView;

  void Climb(int winner, Engine::Transform& body);
  void WalkToFinish(int winner, Engine::Transform& body);
  void Turn(int winner, Engine::Transform& body);
  // Physics and navigation let go of the winner while the sequence moves it.
  void Hold(int winner);

  const FinishConfig& _config;
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, SceneView, Modules::UPhysics::RigidbodyComponent>> _characters{
      this, "_characters"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, WinTag>> _winnerTag{this, "_winnerTag"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs, SceneView>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Finish>> _finish{this, "_finish"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::EndGameState>> _endGame{this, "_endGame"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<WinInfo>> _winners{this, "_winners"};

  int _lastWin = 0;
  float _timer = 0.0f;
  bool _lerpInited = false;
  bool _stairsPassed = false;
  bool _finishPassed = false;
  Engine::Vec3 _stairsUpPoint{0.0f};
  Engine::Quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
};
