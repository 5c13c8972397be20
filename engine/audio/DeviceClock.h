// The audio device's own clock, where the OpenAL library has one: OpenAL Soft
// on the desktop does (an extension); the browser's OpenAL has none, and the
// caller counts from when the device opened instead.
#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <optional>

namespace Engine {

class DeviceClock {
 public:
  // The clock of `device`, or one that has none.
  static DeviceClock Of(ALCdevice* device);
  // Nanoseconds the device has played; nothing when it has no clock.
  std::optional<int64_t> Nanoseconds(ALCdevice* device) const;

 private:
  [[maybe_unused]] void* _query = nullptr;  // the library's clock query (the desktop's side only)
};

}  // namespace Engine
