/*
 * Looks up OpenAL Soft's clock query at run time, since it is an extension; a null pointer records
 * its absence and makes every reading empty instead of calling through it.
 */
#include <AL/alext.h>

#include "engine/audio/DeviceClock.h"

namespace Engine {

DeviceClock DeviceClock::Of(ALCdevice* device) {
  DeviceClock clock;
  if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock") == ALC_TRUE) {
    clock._query = alcGetProcAddress(device, "alcGetInteger64vSOFT");
  }
  return clock;
}

std::optional<int64_t> DeviceClock::Nanoseconds(ALCdevice* device) const {
  if (_query == nullptr) return std::nullopt;
  ALCint64SOFT nanoseconds = 0;
  reinterpret_cast<LPALCGETINTEGER64VSOFT>(_query)(device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
  return static_cast<int64_t>(nanoseconds);
}

}  // namespace Engine
