#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

void AssertFailed(const char* expression, std::string_view message, const char* file, int line) {
  std::string text = "Assertion failed: ";
  text += expression;
  if (!message.empty()) {
    text += " (";
    text += message;
    text += ")";
  }
  text += " at ";
  text += file;
  text += ":";
  text += std::to_string(line);

  // An assert that trips inside a log sink must not loop back into the log.
  static thread_local bool failing = false;
  if (failing) {
    std::fprintf(stderr, "%s\n", text.c_str());
  } else {
    failing = true;
    Log::Error(text);
    Log::FlushAll();
  }
  std::fflush(stderr);
  std::abort();
}

}  // namespace Engine
