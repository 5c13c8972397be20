/*
 * Maps the state chosen in the settings to a new state entity in the button's world; the handlers
 * for that state do the rest.
 */
#include "game/game_flow/StateTransitionButton.h"

#include "game/game_flow/GameStates.h"

namespace Modules::Rungmark {

// Pairs each States value with its name. A new value needs an entry here and a case in Do.
void StateTransitionButton::Describe(Engine::FieldList<StateTransitionButton>& f) {
  DescribeBase(f);
  f.Enum("_state", &StateTransitionButton::_state,
         {{"NextLevelState", States::NextLevelState},
          {"GamePlayState", States::GamePlayState},
          {"RoundCompletedState", States::RoundCompletedState},
          {"RoundFailedState", States::RoundFailedState},
          {"RestartRoundState", States::RestartRoundState}});
}

// CreateState takes the state as a template argument, fixed at compile time, so the runtime value
// needs one branch per type.
void StateTransitionButton::Do() {
  Engine::Ecs::World* world = _world.Get();
  if (world == nullptr) return;
  using EventGroup::StateFactory;
  switch (_state) {
    case States::NextLevelState:
      StateFactory::CreateState<EventGroup::NextLevelState>(*world);
      break;
    case States::GamePlayState:
      StateFactory::CreateState<EventGroup::GamePlayState>(*world);
      break;
    case States::RoundCompletedState:
      StateFactory::CreateState<EventGroup::RoundCompletedState>(*world);
      break;
    case States::RoundFailedState:
      StateFactory::CreateState<EventGroup::RoundFailedState>(*world);
      break;
    case States::RestartRoundState:
      StateFactory::CreateState<EventGroup::RestartRoundState>(*world);
      break;
  }
}

}  // namespace Modules::Rungmark
