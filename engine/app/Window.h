// The program's window and its GL context. On the desktop (Window_desktop.cpp)
// it is SDL2's: portrait 540 x 960 by default, resizable, high-DPI aware (the
// drawable may have more pixels than the window has points), vsync where the
// driver allows it. With SDL_VIDEODRIVER=offscreen the same code makes an
// invisible window on EGL (Mesa's software renderer on a machine without a
// display), which is how screenshots are taken in tests and on CI. In the
// browser (Window_web.cpp) it is the page's canvas with a WebGL 2 context, sized
// to the canvas at the device's pixel ratio.
//
// The main loop calls PollEvents() once per frame and reads what happened (quit,
// focus, resize); every raw platform event is also handed to the listener, for
// the input layer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input/PlatformEvent.h"

namespace Engine {

struct WindowOptions {
  std::string Title = "Rungmark";
  int Width = 540;  // window points
  int Height = 960;
  bool Resizable = true;
  bool HighDpi = true;
  bool VSync = true;
  // A GLES 3.0 context instead of GL 3.3 core, as a phone would have.
  bool Gles = false;
};

// What the events of one PollEvents() call amounted to.
struct WindowEvents {
  bool Quit = false;  // the window was closed (or the system asked the program to quit)
  bool FocusLost = false;
  bool FocusGained = false;
  bool Resized = false;  // the drawable size changed
};

class Window {
 public:
  using EventListener = std::function<void(const PlatformEvent&)>;
  using GlFunctionLoader = void* (*)(const char* name);

  // Null, with the reason in `error`, when SDL has no video or the GL context
  // cannot be made. The context is current on return.
  static std::unique_ptr<Window> Open(const WindowOptions& options = {}, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // True on SDL's offscreen driver.
  bool IsOffscreen() const { return _offscreen; }
  bool HasFocus() const { return _hasFocus; }
  bool IsGles() const { return _gles; }

  // Window size in points, and the drawable's in pixels (what drawing uses).
  int Width() const;
  int Height() const;
  int DrawableWidth() const;
  int DrawableHeight() const;
  // Drawable pixels per window point (2 on a typical high-DPI screen).
  float PixelScale() const;

  WindowEvents PollEvents();
  void SetEventListener(EventListener listener) { _listener = std::move(listener); }

  void SwapBuffers();
  void MakeCurrent();
  // The platform's GL function lookup, for code that loads GL entry points itself.
  static GlFunctionLoader FunctionLoader();

  // The platform's handles (SDL's window and context, or the page's WebGL context
  // and event queue); only the platform's side of this class knows them.
  struct Native;

 private:
  Window();

  std::unique_ptr<Native> _native;
  bool _offscreen = false;
  bool _hasFocus = true;
  bool _gles = false;
  int _lastDrawableWidth = 0;
  int _lastDrawableHeight = 0;
  EventListener _listener;
};

}  // namespace Engine
