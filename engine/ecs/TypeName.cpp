/*
 * Turns mangled type names into readable text through the C++ ABI library.
 */
#include "engine/ecs/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine::Ecs {

std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so free must release it.
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  if (status != 0 || !text) return mangled;
  return text.get();
}

}  // namespace Engine::Ecs
