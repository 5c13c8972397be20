// The game's flow is a state machine whose current state is an entity: the
// GameState marker plus one state tag, and StateEnter in the frame it appears.
#pragma once

#include "engine/ecs/World.h"

namespace Modules::EventGroup {

struct GameState {};
// One-frame: the state entity was created in this frame (removed at "EndFrame").
struct StateEnter {};

struct NextLevelState {};
struct GamePlayState {};
struct EndGameState {};
struct RoundCompletedState {};
struct RoundFailedState {};
struct RestartRoundState {};

class StateFactory {
 public:
  // A new state entity; never looks at the current one (StateCleanupSystem
  // removes older states when it sees StateEnter).
  template <class T>
  static Engine::Ecs::Entity CreateState(Engine::Ecs::World& world) {
    Engine::Ecs::Entity entity = world.NewEntity();
    entity.Get<T>();
    entity.Get<GameState>();
    entity.Get<StateEnter>();
    return entity;
  }
};

}  // namespace Modules::EventGroup
