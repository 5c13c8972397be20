/*
 * Implements the window on SDL2. Open loads the library, starts video, then makes the window and
 * the context in that order, and the destructor takes them down in reverse. After that, PollEvents
 * drains SDL's queue once per frame, keeps the focus flag and last drawable size up to date, and
 * passes each raw event to the listener.
 */
#include "engine/app/Window.h"

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/core/LeakCheck.h"
#include "engine/core/Log.h"
#include "engine/input/SdlLibrary.h"

namespace Engine {

struct Window::Native {
  SDL_Window* Handle = nullptr;
  SDL_GLContext Context = nullptr;
};

namespace {

// SDL reads these when the window and context are created, so they must be set before both. The
// reset drops whatever an earlier Open asked for.
void SetContextAttributes(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // The renderer draws into its own multisampled target and copies the result
  // here, so the window needs no depth or samples of its own.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
  // Every failure leaves through here, so a caller that passed no error string is handled in one
  // place.
  auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
    if (error != nullptr) *error = why;
    return nullptr;
  };
  if (std::string why; !SdlLibrary::Load(&why)) return fail(why);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("SDL has no video: ") + SDL_GetError());

  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<Window> w(new Window());
  const char* driver = SDL_GetCurrentVideoDriver();
  w->_offscreen = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
  w->_gles = options.Gles;

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.HighDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (w->_offscreen) flags |= SDL_WINDOW_HIDDEN;
  SetContextAttributes(options.Gles);
  w->_native->Handle = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.Width, options.Height, flags);
  if (w->_native->Handle == nullptr) {
    // The message is copied before SDL shuts down, since that may change SDL's error text. The
    // destructor quits video only when there is a window, so this path has to do it itself.
    const std::string why = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  w->_native->Context = SDL_GL_CreateContext(w->_native->Handle);
  if (w->_native->Context == nullptr) {
    const std::string why =
        std::string("no ") + (options.Gles ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError();
    return fail(why);  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->_native->Handle, w->_native->Context);
  LeakCheck::KeepLoadedLibraries();  // the driver is loaded now
  if (!w->_offscreen) {
    // Adaptive sync first (a late frame shows at once instead of waiting a whole
    // refresh), plain vsync next, none last.
    if (!options.VSync || (SDL_GL_SetSwapInterval(-1) != 0 && SDL_GL_SetSwapInterval(1) != 0)) {
      // Reached when vsync is not wanted or both modes were refused. If -1 fails but 1 succeeds,
      // the condition is false and plain vsync stays on.
      SDL_GL_SetSwapInterval(0);
    }
  }
  // Records the starting size, so the first PollEvents reports a resize only if the size has
  // changed since.
  SDL_GL_GetDrawableSize(w->_native->Handle, &w->_lastDrawableWidth, &w->_lastDrawableHeight);
  Log::Info("Window: " + std::to_string(w->_lastDrawableWidth) + "x" + std::to_string(w->_lastDrawableHeight) +
            (w->_offscreen ? " offscreen" : "") + (options.Gles ? ", GLES 3.0" : ", GL 3.3 core"));
  return w;
}

Window::Window() : _native(std::make_unique<Native>()) {}

// Also cleans up after a failed Open, where the context is still null. The context goes before the
// window it was made for.
Window::~Window() {
  if (_native->Context != nullptr) SDL_GL_DeleteContext(_native->Context);
  if (_native->Handle != nullptr) {
    SDL_DestroyWindow(_native->Handle);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

int Window::Width() const {
  int w = 0;
  SDL_GetWindowSize(_native->Handle, &w, nullptr);
  return w;
}

int Window::Height() const {
  int h = 0;
  SDL_GetWindowSize(_native->Handle, nullptr, &h);
  return h;
}

int Window::DrawableWidth() const {
  int w = 0;
  SDL_GL_GetDrawableSize(_native->Handle, &w, nullptr);
  return w;
}

int Window::DrawableHeight() const {
  int h = 0;
  SDL_GL_GetDrawableSize(_native->Handle, nullptr, &h);
  return h;
}

float Window::PixelScale() const {
  const int points = Width();
  // A drawable 1080 pixels wide in a 540-point window gives 2. A width of 0 gives 1 instead of a
  // division by zero.
  return points > 0 ? static_cast<float>(DrawableWidth()) / static_cast<float>(points) : 1.0f;
}

WindowEvents Window::PollEvents() {
  WindowEvents out;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT) out.Quit = true;
    // Window events carry an id, and those of another window must not change this one's focus or
    // close it.
    if (event.type == SDL_WINDOWEVENT && event.window.windowID == SDL_GetWindowID(_native->Handle)) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          // SDL adds SDL_QUIT when the last window closes; setting the flag twice does no harm.
          out.Quit = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          _hasFocus = false;
          out.FocusLost = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          _hasFocus = true;
          out.FocusGained = true;
          break;
        default:
          break;
      }
    }
    // Runs for every event, including those handled above, and after _hasFocus has been updated.
    if (_listener) _listener(event);
  }
  // The drawable is what matters for drawing, and it can change without a
  // resize event (moving to a screen of another density).
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(_native->Handle, &w, &h);
  // Compares with the size at the previous poll, so several resizes within one frame are reported
  // once.
  if (w != _lastDrawableWidth || h != _lastDrawableHeight) {
    _lastDrawableWidth = w;
    _lastDrawableHeight = h;
    out.Resized = true;
  }
  return out;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(_native->Handle); }

void Window::MakeCurrent() { SDL_GL_MakeCurrent(_native->Handle, _native->Context); }

Window::GlFunctionLoader Window::FunctionLoader() { return &SDL_GL_GetProcAddress; }

}  // namespace Engine
