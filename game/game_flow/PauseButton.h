// A button of the race HUD or the pause card that pauses or resumes the race.
#pragma once

#include "engine/scene/Fields.h"
#include "game/screens/WordEventButton.h"

namespace Modules::Rungmark {

class PauseButton : public UICoreECS::WordEventButton {
 public:
  enum class Actions : int { Pause = 0, Resume = 1 };

  static void Describe(Engine::FieldList<PauseButton>& f);

  // Asks the pause system for `_action` with a PauseRequest signal.
  void Do() override;

  void SetAction(Actions action) { _action = action; }

 private:
  Actions _action = Actions::Pause;
};

}  // namespace Modules::Rungmark
