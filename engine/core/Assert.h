// Programmer-error checks: these stay on in release builds, log the message and abort.
#pragma once

#include <string_view>

namespace Engine {
[[noreturn]] void AssertFailed(const char* expression, std::string_view message, const char* file, int line);
}

#define RM_ASSERT(cond, msg)                                    \
  do {                                                          \
    if (!(cond)) {                                              \
      ::Engine::AssertFailed(#cond, (msg), __FILE__, __LINE__); \
    }                                                           \
  } while (false)
