/*
 * Brings up SDL video, a hidden window and a GL context in that order; the first failure records
 * SDL's error and leaves the later handles null.
 */
#include "tests/support/GlContext.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "engine/core/LeakCheck.h"

namespace Tests {

GlContext::GlContext(Api api, int width, int height) {
  // Tests never open a visible window, whatever the environment says.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    _error = std::string("SDL video: ") + SDL_GetError();
    return;
  }
  _videoUp = true;
  const bool es = api == Api::Es30;
  // Attributes take effect at window creation, so they are reset and set first: Es30 asks for 3.0,
  // Core33 for 3.3.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  _window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (_window == nullptr) {
    _error = std::string("SDL window: ") + SDL_GetError();
    return;
  }
  _context = SDL_GL_CreateContext(_window);
  if (_context == nullptr) {
    _error = std::string("GL context: ") + SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(_window, _context);
  Engine::LeakCheck::KeepLoadedLibraries();  // the driver is loaded now
}

// Undoes only the steps that succeeded, in reverse, since the context needs its window and both
// need the video subsystem.
GlContext::~GlContext() {
  if (_context != nullptr) SDL_GL_DeleteContext(_context);
  if (_window != nullptr) SDL_DestroyWindow(_window);
  if (_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace Tests
