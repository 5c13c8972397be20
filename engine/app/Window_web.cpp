// The browser side of the window: the page's canvas (#canvas, sized by the
// page's style to fill the screen) with a WebGL 2 context, which is GLES 3.0.
// The drawable follows the canvas's size at the device's pixel ratio. Mouse,
// touch and key events and the page's visibility are queued as they come, in
// between animation frames, and handed to the listener in PollEvents().
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Log.h"

namespace Engine {

struct Window::Native {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE Context = 0;
  std::vector<WebEvent> Queue;
  float CssWidth = 0.0f;
  float CssHeight = 0.0f;
  float Ratio = 1.0f;
};

namespace {

constexpr const char* kCanvas = "#canvas";

WebEvent PointerEvent(WebEvent::Kind kind, WebEvent::Device device, int64_t finger, long x, long y) {
  WebEvent e;
  e.Type = kind;
  e.Source = device;
  e.Finger = finger;
  e.X = static_cast<float>(x);
  e.Y = static_cast<float>(y);
  return e;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* user) {
  auto* native = static_cast<Window::Native*>(user);
  WebEvent::Kind kind = WebEvent::Kind::PointerMove;
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = WebEvent::Kind::PointerDown;
  if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) kind = WebEvent::Kind::PointerUp;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    native->Queue.push_back(PointerEvent(kind, WebEvent::Device::Finger, t.identifier, t.targetX, t.targetY));
  }
  // Taken: the page must not scroll, zoom or make mouse events of the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* user) {
  auto* native = static_cast<Window::Native*>(user);
  WebEvent::Kind kind = WebEvent::Kind::PointerMove;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
    if (event->button != 0) return EM_FALSE;  // the left button is the pointer
    kind = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? WebEvent::Kind::PointerDown : WebEvent::Kind::PointerUp;
  }
  // Moves and releases are read on the whole window, so a drag that leaves the
  // canvas still ends; their position is measured from the canvas all the same.
  double left = 0.0;
  double top = 0.0;
  if (type != EMSCRIPTEN_EVENT_MOUSEDOWN) {
    left = EM_ASM_DOUBLE({
      var c = document.querySelector('#canvas');
      return c ? c.getBoundingClientRect().left : 0;
    });
    top = EM_ASM_DOUBLE({
      var c = document.querySelector('#canvas');
      return c ? c.getBoundingClientRect().top : 0;
    });
  }
  const long x = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? event->targetX : event->clientX - std::lround(left);
  const long y = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? event->targetY : event->clientY - std::lround(top);
  native->Queue.push_back(PointerEvent(kind, WebEvent::Device::Mouse, 0, x, y));
  return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* user) {
  auto* native = static_cast<Window::Native*>(user);
  WebEvent e;
  e.Type = type == EMSCRIPTEN_EVENT_KEYDOWN ? WebEvent::Kind::KeyDown : WebEvent::Kind::KeyUp;
  std::strncpy(e.Code, event->code, sizeof(e.Code) - 1);
  e.Repeat = event->repeat != 0;
  native->Queue.push_back(e);
  // Only the keys the game reads are kept from the page (arrows would scroll it).
  const char* code = event->code;
  return std::strncmp(code, "Arrow", 5) == 0 || std::strcmp(code, "Escape") == 0 ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
  auto* native = static_cast<Window::Native*>(user);
  WebEvent e;
  e.Type = event->hidden ? WebEvent::Kind::Hidden : WebEvent::Kind::Shown;
  native->Queue.push_back(e);
  return EM_FALSE;
}

// The canvas's backing store at its CSS size times the pixel ratio.
void FitCanvas(Window::Native& native) {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  native.CssWidth = static_cast<float>(cssWidth);
  native.CssHeight = static_cast<float>(cssHeight);
  native.Ratio = ratio > 0.0 ? static_cast<float>(ratio) : 1.0f;
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * native.Ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * native.Ratio)));
  int current[2] = {0, 0};
  emscripten_get_canvas_element_size(kCanvas, &current[0], &current[1]);
  if (current[0] != width || current[1] != height) emscripten_set_canvas_element_size(kCanvas, width, height);
}

}  // namespace

Window::Window() : _native(std::make_unique<Native>()) {}

std::unique_ptr<Window> Window::Open(const WindowOptions&, std::string* error) {
  std::unique_ptr<Window> w(new Window());
  Native& native = *w->_native;
  FitCanvas(native);

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The renderer draws into its own target and copies the result here, as on the desktop.
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_FALSE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  native.Context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (native.Context <= 0) {
    if (error != nullptr) *error = "this browser gave no WebGL 2 context";
    return nullptr;
  }
  emscripten_webgl_make_context_current(native.Context);
  w->_gles = true;

  void* user = &native;
  emscripten_set_touchstart_callback(kCanvas, user, EM_TRUE, &OnTouch);
  emscripten_set_touchmove_callback(kCanvas, user, EM_TRUE, &OnTouch);
  emscripten_set_touchend_callback(kCanvas, user, EM_TRUE, &OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, user, EM_TRUE, &OnTouch);
  emscripten_set_mousedown_callback(kCanvas, user, EM_TRUE, &OnMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, &OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, &OnMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, &OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, user, EM_TRUE, &OnKey);
  emscripten_set_visibilitychange_callback(user, EM_FALSE, &OnVisibility);

  w->_lastDrawableWidth = w->DrawableWidth();
  w->_lastDrawableHeight = w->DrawableHeight();
  Log::Info("Window: " + std::to_string(w->_lastDrawableWidth) + "x" + std::to_string(w->_lastDrawableHeight) +
            " canvas at pixel ratio " + std::to_string(native.Ratio) + ", WebGL 2");
  return w;
}

Window::~Window() {
  if (_native->Context > 0) {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_webgl_destroy_context(_native->Context);
  }
}

int Window::Width() const { return static_cast<int>(std::lround(_native->CssWidth)); }
int Window::Height() const { return static_cast<int>(std::lround(_native->CssHeight)); }

int Window::DrawableWidth() const {
  int w = 0;
  int h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return w;
}

int Window::DrawableHeight() const {
  int w = 0;
  int h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return h;
}

float Window::PixelScale() const { return _native->Ratio; }

WindowEvents Window::PollEvents() {
  WindowEvents out;
  // The page's layout (a turned phone, a resized browser) shows in the canvas's CSS size.
  FitCanvas(*_native);
  std::vector<WebEvent> events;
  events.swap(_native->Queue);
  for (const WebEvent& event : events) {
    if (event.Type == WebEvent::Kind::Hidden && _hasFocus) {
      _hasFocus = false;
      out.FocusLost = true;
    } else if (event.Type == WebEvent::Kind::Shown && !_hasFocus) {
      _hasFocus = true;
      out.FocusGained = true;
    }
    if (_listener) _listener(event);
  }
  const int w = DrawableWidth();
  const int h = DrawableHeight();
  if (w != _lastDrawableWidth || h != _lastDrawableHeight) {
    _lastDrawableWidth = w;
    _lastDrawableHeight = h;
    out.Resized = true;
  }
  return out;
}

// The browser shows what was drawn once the animation frame's callback returns.
void Window::SwapBuffers() {}

void Window::MakeCurrent() { emscripten_webgl_make_context_current(_native->Context); }

Window::GlFunctionLoader Window::FunctionLoader() { return &emscripten_webgl_get_proc_address; }

}  // namespace Engine
