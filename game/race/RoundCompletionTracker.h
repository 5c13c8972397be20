// Win detection: during play, a staircase that reaches the win target publishes
// the winner and starts the end of game. A winner record lasts one frame.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/game_flow/GameStates.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"

class RoundCompletionTracker final : public Engine::Ecs::IRunSystem {
 public:
  explicit RoundCompletionTracker(const StairsConfig& stairsConfig) : _stairsConfig(stairsConfig) {}
  void Run() override;

 private:
  const StairsConfig& _stairsConfig;
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Stairs>> _stairs{this, "_stairs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::StateEnter>> _stateEnter{this, "_stateEnter"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelConfig>> _levelConfigs{this, "_levelConfigs"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<WinInfo>> _winners{this, "_winners"};
};
