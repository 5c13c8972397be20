// The browser side of the input layer: the page's mouse, touch and key events,
// queued by the window between animation frames. The first finger down is the
// pointer until it lifts; a mouse works on desktop browsers. Game controllers
// are not read in the page.
#include <cstring>
#include <optional>

#include "engine/input/Input.h"

namespace Engine {
namespace {

std::optional<StickDirection> DirectionOfKey(const char* code) {
  // DOM codes name places on the keyboard, so WASD stays where it is on any layout.
  if (std::strcmp(code, "ArrowUp") == 0 || std::strcmp(code, "KeyW") == 0) return StickDirection::Up;
  if (std::strcmp(code, "ArrowDown") == 0 || std::strcmp(code, "KeyS") == 0) return StickDirection::Down;
  if (std::strcmp(code, "ArrowLeft") == 0 || std::strcmp(code, "KeyA") == 0) return StickDirection::Left;
  if (std::strcmp(code, "ArrowRight") == 0 || std::strcmp(code, "KeyD") == 0) return StickDirection::Right;
  return std::nullopt;
}

}  // namespace

void Input::HandleEvent(const PlatformEvent& event) {
  if (_script) return;
  // CSS pixels from the top-left become drawable pixels from the bottom-left.
  const Vec2 position(event.X * _pixelScale, static_cast<float>(_screenHeight) - event.Y * _pixelScale);
  const bool finger = event.Source == WebEvent::Device::Finger;
  switch (event.Type) {
    case WebEvent::Kind::PointerDown:
      if (_source != Source::None) return;
      _source = finger ? Source::Finger : Source::Mouse;
      _finger = event.Finger;
      Apply(PointerAction::Down, position);
      return;
    case WebEvent::Kind::PointerMove:
    case WebEvent::Kind::PointerUp: {
      const Source from = finger ? Source::Finger : Source::Mouse;
      const bool up = event.Type == WebEvent::Kind::PointerUp;
      // A mouse moving with no button pressed still moves the pointer, as on the desktop.
      if (!finger && !up && _source == Source::None) {
        Apply(PointerAction::Move, position);
        return;
      }
      if (_source != from || (finger && event.Finger != _finger)) return;
      if (up) _source = Source::None;
      Apply(up ? PointerAction::Up : PointerAction::Move, position);
      if (up) SyncStick();
      return;
    }
    case WebEvent::Kind::KeyDown:
    case WebEvent::Kind::KeyUp:
      HandleKey(event);
      return;
    case WebEvent::Kind::Hidden:
      ReleaseAll();
      return;
    case WebEvent::Kind::Shown:
      return;
  }
}

void Input::HandleKey(const PlatformEvent& event) {
  const bool down = event.Type == WebEvent::Kind::KeyDown;
  if (std::strcmp(event.Code, "Escape") == 0 || std::strcmp(event.Code, "BrowserBack") == 0) {
    // Holding Escape must not toggle a pause on and off with the key repeat.
    if (down && !event.Repeat) _backPressed = true;
    return;
  }
  if (const auto direction = DirectionOfKey(event.Code)) {
    _stick.SetKey(*direction, down);
    SyncStick();
  }
}

// The page has no game controller support; keys and touch steer.
void Input::OpenGamepads() {}
void Input::CloseGamepads() {}

}  // namespace Engine
