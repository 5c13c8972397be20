// Removes the previous state entities in the frame a new state is entered.
#pragma once

#include "engine/ecs/Inject.h"
#include "game/game_flow/GameStates.h"

namespace Modules::EventGroup {

class StateCleanupSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<GameState>, Engine::Ecs::Exc<StateEnter>> _prevState{this, "_prevState"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<StateEnter>> _cleanSignal{this, "_cleanSignal"};
};

}  // namespace Modules::EventGroup
