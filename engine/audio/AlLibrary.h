// OpenAL, opened when a sound device is first wanted (see engine/core/LateLibrary.h).
#pragma once

#include <string>

namespace Engine::AlLibrary {

// True when OpenAL can be used; otherwise false with the reason. Builds that link
// OpenAL at program start (RM_LATE_PLATFORM_LIBS off) always have it.
bool Load(std::string* error = nullptr);

}  // namespace Engine::AlLibrary
