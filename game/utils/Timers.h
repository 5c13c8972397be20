// Countdown components for entities: each is counted down by the frame's delta
// time by its own system, which then destroys the entity or drops the timer.
#pragma once

namespace Modules::Utils {

// Life left in seconds; the entity is destroyed when it runs out.
struct LiveTime {
  float RemainingTime = 0.0f;
};

// Delay left in seconds before the entity is destroyed.
struct DestroyTag {
  float DestroyTime = 0.0f;
};

// Wait left in seconds; the component goes away when it runs out, the entity stays.
struct WaitTimer {
  float RemainingTime = 0.0f;
};

}  // namespace Modules::Utils
