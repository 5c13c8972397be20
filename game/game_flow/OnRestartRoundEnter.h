// Turns a restart into a fresh NextLevelState in the same frame; the level
// counter stays, so the same level loads again.
#pragma once

#include "engine/ecs/Inject.h"
#include "game/game_flow/GameStates.h"

namespace Modules::Rungmark::EventHandlers {

class OnRestartRoundEnter final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::RestartRoundState, EventGroup::StateEnter>> _signal{this,
                                                                                                             "_signal"};
};

}  // namespace Modules::Rungmark::EventHandlers
