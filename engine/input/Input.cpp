#include "engine/input/Input.h"

#include <utility>

#include "engine/input/InputRecorder.h"

namespace Engine {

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

void Input::ReleaseAll() {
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
