// An offscreen GL context for drawing tests: SDL's offscreen video driver on EGL
// (Mesa's software renderer here), GL 3.3 core by default or GLES 3.0, current
// for the object's lifetime. A machine that cannot make one fails the drawing
// tests loudly: the project's machines all have Mesa.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct SDL_Window;

namespace Tests {

class GlContext {
 public:
  enum class Api { Core33, Es30 };

  explicit GlContext(Api api = Api::Core33, int width = 64, int height = 64);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  bool Ok() const { return _context != nullptr; }
  // Why there is no context, when there is none.
  const std::string& Error() const { return _error; }

 private:
  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  bool _videoUp = false;
  std::string _error;
};

}  // namespace Tests

// Stops the current test, failed, when `context` could not be made.
#define RM_ASSERT_GL(context) ASSERT_TRUE((context).Ok()) << "no GL context: " << (context).Error()
