/*
 * Opens the GL library through one shared object in late-binding builds, and reports success at
 * once in the others.
 */
#include "engine/render/GlLibrary.h"

#include "engine/core/LateBinding.h"
#include "engine/render/Gl.h"

namespace Engine::GlLibrary {

#if RM_LATE_PLATFORM_LIBS
namespace {
LateLibrary& OpenGl() {
  // Constructed on the first call, then shared by later ones.
  static LateLibrary library("libOpenGL.so.0");
  return library;
}
}  // namespace

bool Load(std::string* error) { return OpenGl().Load(error); }
#else
bool Load(std::string*) { return true; }
#endif

}  // namespace Engine::GlLibrary

#if RM_LATE_PLATFORM_LIBS
#define RM_LATE_LIBRARY Engine::GlLibrary::OpenGl
// clang-format off
#include "engine/render/GlFunctions.inc"
// clang-format on
#endif
