// libFuzzer target: the command-line parser. The input is split at NUL bytes
// into arguments; whatever it is, parsing ends in options or an error message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"rungmark"};
  std::string current;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  const Engine::OptionsResult result = Engine::ParseOptions(args);
  if (!result.Ok && result.Error.empty()) std::abort();  // a refusal always says why
  return 0;
}
