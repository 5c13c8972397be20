// One input event of the browser page, as the window's browser side queues it
// between animation frames: a pointer (mouse or finger) going down, moving or
// up, a key, or the page being hidden or shown.
#pragma once

#include <cstdint>

namespace Engine {

struct WebEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Hidden, Shown };
  enum class Device { Mouse, Finger };

  Kind Type = Kind::PointerMove;
  Device Source = Device::Mouse;
  int64_t Finger = 0;  // the touch's identifier
  // CSS pixels from the canvas's top-left corner.
  float X = 0.0f;
  float Y = 0.0f;
  // The key's DOM code ("KeyW", "ArrowUp", "Escape", "BrowserBack").
  char Code[32] = {};
  bool Repeat = false;
};

}  // namespace Engine
