// On entering GamePlayState: shows the race HUD and clears the main layer.
#pragma once

#include "engine/ecs/Inject.h"
#include "game/game_flow/GameStates.h"

namespace Modules::Rungmark::EventHandlers {

class OnGamePlayStateEnter final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::GamePlayState, EventGroup::StateEnter>> _signal{this,
                                                                                                         "_signal"};
};

}  // namespace Modules::Rungmark::EventHandlers
