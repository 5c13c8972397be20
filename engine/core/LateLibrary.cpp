/*
 * Opens a shared library with dlopen on demand and finds functions in it with dlsym. Symbol goes
 * through Load itself, so no set-up call has to come first.
 */
#include "engine/core/LateLibrary.h"

#include <dlfcn.h>

#include "engine/core/Assert.h"

namespace Engine {

bool LateLibrary::Load(std::string* error) {
  // Threads that arrive together wait for one attempt. A failed dlopen is final too: later calls
  // return the stored reason without trying again.
  std::call_once(_once, [this] {
    // Global, so libraries that the library itself opens later (drivers) see its symbols.
    _handle = dlopen(_file, RTLD_LAZY | RTLD_GLOBAL);
    if (_handle == nullptr) {
      const char* why = dlerror();
      _error = std::string(_file) + " could not be loaded: " + (why != nullptr ? why : "no reason given");
    }
  });
  if (_handle == nullptr && error != nullptr) *error = _error;
  return _handle != nullptr;
}

void* LateLibrary::Symbol(const char* name) {
  std::string error;
  RM_ASSERT(Load(&error), error);
  void* address = dlsym(_handle, name);
  RM_ASSERT(address != nullptr, std::string(_file) + " has no function " + name);
  return address;
}

}  // namespace Engine
