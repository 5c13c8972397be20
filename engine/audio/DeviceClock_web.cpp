#include "engine/audio/DeviceClock.h"

namespace Engine {

// The browser's OpenAL plays through Web Audio and offers no device clock.
DeviceClock DeviceClock::Of(ALCdevice*) { return {}; }

std::optional<int64_t> DeviceClock::Nanoseconds(ALCdevice*) const { return std::nullopt; }

}  // namespace Engine
