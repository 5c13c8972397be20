// On entering NextLevelState: starts the level load, clears the round reward and
// the main layer. Once the loader announces the level, shows tap-to-start (the
// tutorial on the first level) and hides the race HUD.
#pragma once

#include "engine/ecs/Inject.h"
#include "game/currency/WalletsFacade.h"
#include "game/game_flow/GameStates.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/levels/LevelSignals.h"

namespace Modules::Rungmark::EventHandlers {

class OnNextLevelEnter final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::NextLevelState, EventGroup::StateEnter>> _signal{this,
                                                                                                          "_signal"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LevelSpawner::LevelSpawnedSignal>> _levelSpawned{this, "_levelSpawned"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<EventGroup::NextLevelState>> _nextLevel{this, "_nextLevel"};
  Engine::Ecs::Inject<Currency::WalletsFacade> _wallets{this, "_wallets"};
  Engine::Ecs::Inject<LevelSpawner::LevelProgressionInfo> levelProgressionInfo{this, "levelProgressionInfo"};
};

}  // namespace Modules::Rungmark::EventHandlers
