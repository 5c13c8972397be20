// The desktop side of the input layer: SDL's mouse, touch, key and game
// controller events.
#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlLibrary.h"

namespace Engine {
namespace {

// The pads opened so far. Kept outside Input, which a test or a new run resets.
std::vector<SDL_GameController*>& Gamepads() {
  // Owns the open handles: HandleController adds and closes them one by one, CloseGamepads closes
  // whatever is left.
  static std::vector<SDL_GameController*> pads;
  return pads;
}
// True only between a successful OpenGamepads and CloseGamepads; while false, HandleController
// ignores pads being added.
bool g_gamepadsOpen = false;

std::optional<StickDirection> DirectionOfKey(SDL_Scancode code) {
  // Scancodes name places on the keyboard, so WASD stays where it is on any layout.
  switch (code) {
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      return StickDirection::Up;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      return StickDirection::Down;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      return StickDirection::Left;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      return StickDirection::Right;
    default:
      return std::nullopt;
  }
}

// The directional pad sets the same four flags as the keyboard through SetKey, so the latest event
// for a direction decides it, whichever device sent it.
std::optional<StickDirection> DirectionOfPadButton(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return StickDirection::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return StickDirection::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return StickDirection::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return StickDirection::Right;
    default:
      return std::nullopt;
  }
}

// The negative side reaches one step further: -32768 / 32767 is about -1.00003, which the clamp
// brings back to -1.
float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

void Input::HandleEvent(const SDL_Event& event) {
  // A script replaces the device altogether, so keys, pads and focus changes are dropped here too.
  if (_script) return;
  // Window points count from the top-left. With a pixel scale of 2 and a screen 1600 pixels high,
  // y = 100 becomes 1600 - 200 = 1400.
  const auto fromWindowPoint = [this](int x, int y) {
    return Vec2(static_cast<float>(x) * _pixelScale,
                static_cast<float>(_screenHeight) - static_cast<float>(y) * _pixelScale);
  };
  // SDL gives finger positions as fractions of the window, so they scale by the screen size and
  // not by _pixelScale: y = 0.25 on 1600 pixels becomes 1200.
  const auto fromTouch = [this](float x, float y) {
    return Vec2(x * static_cast<float>(_screenWidth), (1.0f - y) * static_cast<float>(_screenHeight));
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as synthetic mouse events; the finger events carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // A press needs the pointer free or already the mouse's; a release counts only if the mouse
      // holds it, so a click ignored during a touch has its release ignored as well.
      if (down ? (_source != Source::None && _source != Source::Mouse) : _source != Source::Mouse) return;
      _source = down ? Source::Mouse : Source::None;
      Apply(down ? PointerAction::Down : PointerAction::Up, fromWindowPoint(event.button.x, event.button.y));
      // Keys held through a click take the pointer back once the button is up.
      if (!down) SyncStick();
      return;
    }
    case SDL_MOUSEMOTION:
      // With no source the move still goes through, so a mouse hovers without a button pressed.
      if (event.motion.which == SDL_TOUCH_MOUSEID || _source == Source::Finger || _source == Source::Stick) return;
      Apply(PointerAction::Move, fromWindowPoint(event.motion.x, event.motion.y));
      return;
    case SDL_FINGERDOWN:
      if (_source != Source::None) return;
      _source = Source::Finger;
      // Remembered so that motion and lift events from other fingers can be told apart and
      // dropped.
      _finger = static_cast<int64_t>(event.tfinger.fingerId);
      Apply(PointerAction::Down, fromTouch(event.tfinger.x, event.tfinger.y));
      return;
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (_source != Source::Finger || static_cast<int64_t>(event.tfinger.fingerId) != _finger) return;
      const bool up = event.type == SDL_FINGERUP;
      if (up) _source = Source::None;
      Apply(up ? PointerAction::Up : PointerAction::Move, fromTouch(event.tfinger.x, event.tfinger.y));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(event);
      return;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      HandleController(event);
      return;
    case SDL_WINDOWEVENT:
      // A release that happens while another window has the focus may not be reported here, so
      // nothing is left held.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      return;
    default:
      return;
  }
}

void Input::HandleKey(const SDL_Event& event) {
  const bool down = event.type == SDL_KEYDOWN;
  const SDL_Scancode code = event.key.keysym.scancode;
  if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
    // Holding Escape must not toggle a pause on and off with the key repeat.
    if (down && event.key.repeat == 0) _backPressed = true;
    return;
  }
  if (const auto direction = DirectionOfKey(code)) {
    _stick.SetKey(*direction, down);
    SyncStick();
  }
}

void Input::HandleController(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (!g_gamepadsOpen) return;
      // For an added pad, `which` is a device index, as SDL_GameControllerOpen expects; for a
      // removed one it is an instance id.
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        Gamepads().push_back(pad);
        Log::Info(std::string("Input: gamepad ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?") +
                  " steers with its left stick");
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto& pads = Gamepads();
      for (auto it = pads.begin(); it != pads.end(); ++it) {
        // Device indices shift as pads come and go, so the pad is found by its instance id.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != event.cdevice.which) continue;
        SDL_GameControllerClose(*it);
        pads.erase(it);
        break;
      }
      // A pulled-out pad must not leave the runner steered by its last reading.
      _stick.Clear();
      // Clear drops held keys as well as the axes, so the pointer is synced to a stick with
      // nothing held.
      SyncStick();
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Each event carries one axis, so the other keeps its last reading.
      Vec2 axes = _stick.StickAxes();
      // SDL's stick y grows downwards; the screen's grows upwards.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        axes.x = AxisValue(event.caxis.value);
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        axes.y = -AxisValue(event.caxis.value);
      else
        return;
      // Stored raw; VirtualStick applies the dead zone when read. A reading of 4000 is about 0.12,
      // below 0.25, and does not steer by itself.
      _stick.SetStick(axes);
      SyncStick();
      return;
    }
    default: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
        // Pad buttons do not repeat while held, so HandleKey's repeat check is not needed.
        if (down) _backPressed = true;
        return;
      }
      if (const auto direction = DirectionOfPadButton(event.cbutton.button)) {
        _stick.SetKey(*direction, down);
        SyncStick();
      }
      return;
    }
  }
}

void Input::OpenGamepads() {
  if (g_gamepadsOpen) return;
  // SDL has to be loaded before the first call into it. A failure here or below leaves the flag
  // false, so a later call tries again.
  if (std::string why; !SdlLibrary::Load(&why)) {
    Log::Info("Input: no gamepad support (" + why + "); keys and touch still steer");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("Input: no gamepad support (") + SDL_GetError() + "); keys and touch still steer");
    return;
  }
  g_gamepadsOpen = true;  // SDL now announces the pads already plugged in as added
}

void Input::CloseGamepads() {
  // SDL counts subsystem starts, so a quit without its matching start must not happen.
  if (!g_gamepadsOpen) return;
  for (SDL_GameController* pad : Gamepads()) SDL_GameControllerClose(pad);
  // The list outlives this call; stale handles left in it would be closed a second time next time
  // round.
  Gamepads().clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_gamepadsOpen = false;
}

}  // namespace Engine
