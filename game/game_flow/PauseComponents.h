// The pause of a race: a request signal from the pause buttons, and the record
// on the entity that exists while the game stands paused.
#pragma once

namespace Modules::Rungmark {

// Signal entity: a pause-card or HUD button asked for this; the pause system
// destroys it in the frame that follows.
struct PauseRequest {
  bool Pause = false;  // true: pause the race; false: resume it
};

// On its own entity while the race is paused: the clock's time scale to go back to.
struct GamePaused {
  double TimeScaleBefore = 0.0;
};

}  // namespace Modules::Rungmark
