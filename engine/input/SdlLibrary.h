// SDL, opened when a window or a gamepad is first wanted (see engine/core/LateLibrary.h).
#pragma once

#include <string>

namespace Engine::SdlLibrary {

// True when SDL can be used; otherwise false with the reason. Builds that link SDL
// at program start (RM_LATE_PLATFORM_LIBS off) always have it.
bool Load(std::string* error = nullptr);

}  // namespace Engine::SdlLibrary
