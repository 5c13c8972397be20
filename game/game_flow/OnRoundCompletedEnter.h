// On a won round: shows its screen, pays the round reward into the player's
// wallet, advances and saves the level counter, and plays the fireworks if any.
#pragma once

#include "engine/ecs/Inject.h"
#include "game/currency/WalletsFacade.h"
#include "game/game_flow/GameStates.h"
#include "game/levels/LevelProgressionInfo.h"

namespace Modules::Rungmark::EventHandlers {

class OnRoundCompletedEnter final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::RoundCompletedState, EventGroup::StateEnter>> _signal{
      this, "_signal"};
  Engine::Ecs::Inject<Currency::WalletsFacade> _wallets{this, "_wallets"};
  Engine::Ecs::Inject<LevelSpawner::LevelProgressionInfo> _levelProgression{this, "_levelProgression"};
};

}  // namespace Modules::Rungmark::EventHandlers
