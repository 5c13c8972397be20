// The page's haptics device: the phone's vibration motor through the browser's
// vibration call, where the browser has one (phones' Chrome does; desktops and
// some browsers do not, and then nothing happens).
#include <emscripten.h>

#include <algorithm>

#include "engine/sdk/Haptics.h"

namespace Engine {

Haptics::~Haptics() = default;

bool Haptics::Rumble(uint16_t low, uint16_t high, uint32_t milliseconds) {
  if (!_deviceEnabled) return false;
  // A phone motor has one strength: a weak pattern becomes a shorter buzz.
  const uint32_t strongest = std::max(low, high);
  const int length =
      static_cast<int>(std::max<uint32_t>(10, milliseconds * std::max<uint32_t>(strongest, 0x4000) / 0xFFFF));
  return EM_ASM_INT(
             {
               if (!self.navigator || !navigator.vibrate) return 0;
               try {
                 return navigator.vibrate($0) ? 1 : 0;
               } catch (e) {
                 return 0;
               }
             },
             length) != 0;
}

}  // namespace Engine
