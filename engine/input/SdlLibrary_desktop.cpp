/*
 * Opens SDL on demand when RM_LATE_PLATFORM_LIBS is set, through a single LateLibrary that Load
 * uses and SdlFunctions.inc is given by macro; otherwise Load just reports success.
 */
#include "engine/input/SdlLibrary.h"

#include <SDL2/SDL.h>

#include "engine/core/LateBinding.h"

namespace Engine::SdlLibrary {

#if RM_LATE_PLATFORM_LIBS
namespace {
LateLibrary& Sdl() {
  static LateLibrary library("libSDL2-2.0.so.0");
  return library;
}
}  // namespace

bool Load(std::string* error) { return Sdl().Load(error); }
#else
bool Load(std::string*) { return true; }
#endif

}  // namespace Engine::SdlLibrary

#if RM_LATE_PLATFORM_LIBS
#define RM_LATE_LIBRARY Engine::SdlLibrary::Sdl
// clang-format off
#include "engine/input/SdlFunctions.inc"
// clang-format on
#endif
