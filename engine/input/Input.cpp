#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <utility>

#include "engine/input/InputRecorder.h"

namespace Engine {

void Input::BeginFrame() {
  ++_frame;
  _pressedThisFrame = false;
  _releasedThisFrame = false;
  _heldBack = false;
  if (_script) ApplyScriptFrame();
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
      if (_source == Source::Finger || (!down && _source != Source::Mouse)) return;
      _source = down ? Source::Mouse : Source::None;
      Apply(down ? PointerAction::Down : PointerAction::Up, fromWindowPoint(event.button.x, event.button.y));
      return;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID || _source == Source::Finger) return;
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
    case SDL_WINDOWEVENT:
      // The release happens outside the window while it has no focus: without this
      // the pointer would stay held until the next click.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _held) {
        _source = Source::None;
        Apply(PointerAction::Up, _position);
      }
      return;
    default:
      return;
  }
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
