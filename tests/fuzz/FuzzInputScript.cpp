// libFuzzer target: the scripted-input parser (--input FILE), and that what it
// accepts writes back to a text it reads again as the same script.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = Engine::InputScript::Parse(text, "fuzz", error);
  if (!script) return 0;
  const std::string again = script->ToText();
  auto reread = Engine::InputScript::Parse(again, "fuzz-again", error);
  if (!reread || reread->ToText() != again) std::abort();  // the round trip must hold
  return 0;
}
