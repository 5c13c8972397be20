#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/SdlLibrary.h"

namespace Engine {
namespace {

// The pads opened so far. Kept outside Input, which a test or a new run resets.
std::vector<SDL_GameController*>& Gamepads() {
  static std::vector<SDL_GameController*> pads;
  return pads;
}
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

float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

void Input::BeginFrame() {
  ++_frame;
  _pressedThisFrame = false;
  _releasedThisFrame = false;
  _heldBack = false;
  _backPressed = false;
  _focusLost = false;
  if (_script) ApplyScriptFrame();
  if (_source == Source::Stick && _stickReleasePending) {
    _source = Source::None;
    _stickReleasePending = false;
    _stickMovePending = false;
    Apply(PointerAction::Up, _position);
  } else if (_source == Source::Stick && _stickMovePending) {
    // The press frame only placed the joystick; now the drag shows the direction.
    _stickMovePending = false;
    Apply(PointerAction::Move, _stick.PointerPosition(_screenWidth, _screenHeight));
  }
}

void Input::ApplyScriptFrame() {
  const std::vector<PointerEvent>& events = _script->Events;
  const int64_t scriptFrame = _frame - _scriptStartFrame;
  while (_scriptCursor < events.size() && events[_scriptCursor].Frame <= scriptFrame) {
    const PointerEvent& e = events[_scriptCursor++];
    Apply(e.Action, e.Position);
  }
}

void Input::SetScreen(int drawableWidth, int drawableHeight, float pixelScale) {
  _pixelScale = pixelScale > 0.0f ? pixelScale : 1.0f;
  // A script that names its screen keeps it, so the replay measures the same distances.
  if (_script && _script->ScreenWidth > 0) return;
  if (drawableWidth > 0 && drawableHeight > 0) {
    _screenWidth = drawableWidth;
    _screenHeight = drawableHeight;
  }
  if (_recorder != nullptr) _recorder->SetScreen(_screenWidth, _screenHeight);
}

void Input::HandleEvent(const SDL_Event& event) {
  if (_script) return;
  const auto fromWindowPoint = [this](int x, int y) {
    return Vec2(static_cast<float>(x) * _pixelScale,
                static_cast<float>(_screenHeight) - static_cast<float>(y) * _pixelScale);
  };
  const auto fromTouch = [this](float x, float y) {
    return Vec2(x * static_cast<float>(_screenWidth), (1.0f - y) * static_cast<float>(_screenHeight));
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches also arrive as synthetic mouse events; the finger events carry them.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (down ? (_source != Source::None && _source != Source::Mouse) : _source != Source::Mouse) return;
      _source = down ? Source::Mouse : Source::None;
      Apply(down ? PointerAction::Down : PointerAction::Up, fromWindowPoint(event.button.x, event.button.y));
      // Keys held through a click take the pointer back once the button is up.
      if (!down) SyncStick();
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || _source == Source::Finger || _source == Source::Stick) return;
      Apply(PointerAction::Move, fromWindowPoint(event.motion.x, event.motion.y));
      return;
    case SDL_FINGERDOWN:
      if (_source != Source::None) return;
      _source = Source::Finger;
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
      if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
      _focusLost = true;
      // The release happens outside the window while it has no focus: without this
      // the pointer (or a key) would stay held until the next click.
      _stick.Clear();
      _stickMovePending = false;
      _stickReleasePending = false;
      if (_held) {
        _source = Source::None;
        Apply(PointerAction::Up, _position);
      }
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
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
        Gamepads().push_back(pad);
        Log::Info(std::string("Input: gamepad ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?") +
                  " steers with its left stick");
      }
      return;
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto& pads = Gamepads();
      for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) != event.cdevice.which) continue;
        SDL_GameControllerClose(*it);
        pads.erase(it);
        break;
      }
      // A pulled-out pad must not leave the runner steered by its last reading.
      _stick.Clear();
      SyncStick();
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      Vec2 axes = _stick.StickAxes();
      // SDL's stick y grows downwards; the screen's grows upwards.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        axes.x = AxisValue(event.caxis.value);
      else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        axes.y = -AxisValue(event.caxis.value);
      else
        return;
      _stick.SetStick(axes);
      SyncStick();
      return;
    }
    default: {
      const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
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

void Input::SyncStick() {
  const bool active = _stick.Active();
  if (_source == Source::Stick) {
    // Let go at the next frame's start: switching keys sends the old key's up
    // before the new key's down, and that must not lift the finger in between.
    _stickReleasePending = !active;
    if (active && !_stickMovePending) Apply(PointerAction::Move, _stick.PointerPosition(_screenWidth, _screenHeight));
  } else if (_source == Source::None && active) {
    // A finger or the mouse keeps the pointer while it has it.
    _source = Source::Stick;
    _stickMovePending = true;
    Apply(PointerAction::Down, _stick.PressPosition(_screenWidth, _screenHeight));
  }
}

void Input::OpenGamepads() {
  if (g_gamepadsOpen) return;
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
  if (!g_gamepadsOpen) return;
  for (SDL_GameController* pad : Gamepads()) SDL_GameControllerClose(pad);
  Gamepads().clear();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  g_gamepadsOpen = false;
}

void Input::Apply(PointerAction action, Vec2 position) {
  if (action == PointerAction::Down && _held) action = PointerAction::Move;
  if (action == PointerAction::Up && !_held) action = PointerAction::Move;
  _position = position;
  if (action == PointerAction::Down) {
    _held = true;
    _pressedThisFrame = true;
  } else if (action == PointerAction::Up) {
    _held = false;
    _releasedThisFrame = true;
  }
  if (_recorder != nullptr) _recorder->Record(_frame < 0 ? 0 : _frame, action, position);
}

void Input::SetScript(InputScript script) {
  _script = std::move(script);
  _scriptCursor = 0;
  _scriptStartFrame = _frame + 1;
  _source = Source::None;
  _stick.Clear();
  _stickMovePending = false;
  _stickReleasePending = false;
  if (_script->ScreenWidth > 0) {
    _screenWidth = _script->ScreenWidth;
    _screenHeight = _script->ScreenHeight;
  }
}

void Input::Reset() { *this = Input(); }

Input& MainInput() {
  static Input input;
  return input;
}

}  // namespace Engine
