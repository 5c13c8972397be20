// A level that cannot be loaded must not trap the player. When the loader marks
// a load as failed, the main layer shows a message with a way on (and the race HUD goes);
// its button enters NextLevelState, and this system, seeing that entry while a
// failed load is waiting, skips the broken level: the counter moves on (and is
// saved) and the failed load is released, before the entry asks for a level.
// The loader keeps logging the failure while the message is up.
#pragma once

#include "engine/ecs/Inject.h"
#include "game/game_flow/GameStates.h"
#include "game/levels/LevelAssetLoad.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/levels/LevelSignals.h"

namespace Modules::Rungmark::EventHandlers {

class LevelLoadFailureSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  template <class... T>
  using Inc = Engine::Ecs::Inc<T...>;
  template <class... T>
  using Exc = Engine::Ecs::Exc<T...>;

  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Inc<LevelSpawner::LevelAssetLoad, LevelSpawner::LevelLoadFailedTag>> _failed{this,
                                                                                                         "_failed"};
  Engine::Ecs::InjectFilter<Inc<EventGroup::NextLevelState, EventGroup::StateEnter>> _nextLevel{this, "_nextLevel"};
  Engine::Ecs::Inject<LevelSpawner::LevelProgressionInfo> _progression{this, "_progression"};
  Engine::Ecs::Entity _announced;  // the failed load the message was shown for
};

}  // namespace Modules::Rungmark::EventHandlers
