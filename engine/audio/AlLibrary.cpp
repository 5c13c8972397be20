/*
 * With late-bound platform libraries, keeps one loader for the OpenAL library, built on first use
 * and shared by all calls; otherwise loading has nothing to do and succeeds.
 */
#include "engine/audio/AlLibrary.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/LateBinding.h"

namespace Engine::AlLibrary {

#if RM_LATE_PLATFORM_LIBS
namespace {
LateLibrary& OpenAl() {
  static LateLibrary library("libopenal.so.1");
  return library;
}
}  // namespace

bool Load(std::string* error) { return OpenAl().Load(error); }
#else
bool Load(std::string*) { return true; }
#endif

}  // namespace Engine::AlLibrary

#if RM_LATE_PLATFORM_LIBS
#define RM_LATE_LIBRARY Engine::AlLibrary::OpenAl
// clang-format off
#include "engine/audio/AlFunctions.inc"
// clang-format on
#endif
