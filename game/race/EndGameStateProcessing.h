// The round's result: once the finish sequence has had its time after a win,
// the round is completed when the player won and failed otherwise.
#pragma once

#include <cstdint>

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"

class EndGameStateProcessing final : public Engine::Ecs::IRunSystem {
 public:
  explicit EndGameStateProcessing(const FinishConfig& config) : _config(config) {}
  void Run() override;

 private:
  const FinishConfig& _config;
  float timer = 0.0f;
  bool timerActive = false;
  int32_t lastWinner = 0;
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::EndGameState>> _endGame{this, "_endGame"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<WinInfo>> _winners{this, "_winners"};
};
