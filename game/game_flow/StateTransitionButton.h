// A result-screen button that changes the game state (target set in the editor).
#pragma once

#include "engine/scene/Fields.h"
#include "game/screens/WordEventButton.h"

namespace Modules::Rungmark {

class StateTransitionButton : public UICoreECS::WordEventButton {
 public:
  enum class States : int {
    NextLevelState = 0,
    GamePlayState = 1,
    RoundCompletedState = 2,
    RoundFailedState = 3,
    RestartRoundState = 4
  };

  static void Describe(Engine::FieldList<StateTransitionButton>& f);

  // Creates the state `_state` names; any other value does nothing. Before
  // the screen hands over the world there is nothing to create it in.
  void Do() override;

  States GetState() const { return _state; }
  void SetState(States state) { _state = state; }

 private:
  States _state = States::NextLevelState;
};

}  // namespace Modules::Rungmark
