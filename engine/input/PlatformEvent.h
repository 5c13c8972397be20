// The event type the window hands to the input layer: SDL's on the desktop, the
// page's own (WebEvent) in the browser. Chosen at build time; nothing above
// engine/app and engine/input sees it.
#pragma once

#ifdef __EMSCRIPTEN__
#include "engine/input/WebEvent.h"
namespace Engine {
using PlatformEvent = WebEvent;
}
#else
union SDL_Event;
namespace Engine {
using PlatformEvent = ::SDL_Event;
}
#endif
