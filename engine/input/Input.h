// The primary pointer (left mouse button, or the first finger on a touch device) and
// the screen size, as the game reads them each frame. Fed from the window's events
// (SDL's on the desktop, the page's in the browser), or from an input script that replaces the device so a run replays
// exactly. Arrow keys, WASD and a gamepad's left stick drive the same pointer as a drag (see VirtualStick); Escape, the
// phone's back button and the pad's Start button read as "back".
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"
#include "engine/input/PlatformEvent.h"
#include "engine/input/VirtualStick.h"

namespace Engine {

class InputRecorder;

class Input {
 public:
  // Headless runs have no device; the game still needs a screen to measure against.
  static constexpr int DefaultScreenWidth = 540;
  static constexpr int DefaultScreenHeight = 960;

  // Starts a frame: clears pressed/released-this-frame, then applies the script's
  // actions for the new frame. The first call starts frame 0.
  void BeginFrame();
  int64_t Frame() const { return _frame; }

  // The window's drawable size in pixels and its pixels per window point, so SDL's
  // top-left window points become bottom-left pixels.
  void SetScreen(int drawableWidth, int drawableHeight, float pixelScale);
  // Mouse, touch, key, game controller and focus events of the window (SDL's on the
  // desktop, the page's in the browser); ignored while a script drives the pointer.
  void HandleEvent(const PlatformEvent& event);

  // Game controllers send their events once opened: this starts SDL's controller
  // support, after which every pad plugged in (or already there) is opened as it
  // arrives. Windowed and offscreen runs only; headless runs have no devices.
  static void OpenGamepads();
  static void CloseGamepads();

  // One pointer action at a position in pixels (origin bottom-left). A press while
  // held counts as a move, a release while up only moves.
  void Apply(PointerAction action, Vec2 position);

  bool PointerDown() const { return _pressedThisFrame && !_heldBack; }
  bool Pointer() const { return _held && !_heldBack; }
  bool PointerUp() const { return _releasedThisFrame && !_heldBack; }

  // For the rest of this frame the pointer reads as up: a full-screen overlay (an
  // ad) has taken it after the UI saw it. The next BeginFrame gives it back.
  void HoldBackForThisFrame() { _heldBack = true; }
  bool HeldBack() const { return _heldBack; }
  Vec2 PointerPosition() const { return _position; }

  // Escape, the back key or a pad's Start went down this frame (key repeats do not count).
  bool BackPressed() const { return _backPressed; }
  // The window went to the background this frame.
  bool FocusLost() const { return _focusLost; }
  // The keys and stick that steer; the pointer follows them while they hold it.
  const VirtualStick& Stick() const { return _stick; }
  int ScreenWidth() const { return _screenWidth; }
  int ScreenHeight() const { return _screenHeight; }

  // From now on only `script` moves the pointer; its frames count from the next BeginFrame.
  void SetScript(InputScript script);
  bool IsScripted() const { return _script.has_value(); }
  // Every applied action is also written to `recorder` (null stops recording).
  void SetRecorder(InputRecorder* recorder) { _recorder = recorder; }

  // Back to a fresh state: no script, no recorder, pointer up, frame counter restarted.
  void Reset();

 private:
  enum class Source { None, Mouse, Finger, Stick };

  void ApplyScriptFrame();
  void HandleKey(const PlatformEvent& event);
#ifndef __EMSCRIPTEN__
  void HandleController(const PlatformEvent& event);
#endif
  // The window lost focus (or the page was hidden): nothing stays held.
  void ReleaseAll();
  // Presses, moves or releases the pointer to match the stick.
  void SyncStick();

  Vec2 _position{0.0f};
  bool _held = false;
  bool _pressedThisFrame = false;
  bool _releasedThisFrame = false;
  bool _heldBack = false;
  int _screenWidth = DefaultScreenWidth;
  int _screenHeight = DefaultScreenHeight;
  float _pixelScale = 1.0f;
  int64_t _frame = -1;
  Source _source = Source::None;
  int64_t _finger = 0;
  VirtualStick _stick;
  // The stick pressed the pointer this frame; it moves off the press point from the next.
  bool _stickMovePending = false;
  // The stick let go this frame; the pointer goes up at the next frame's start.
  bool _stickReleasePending = false;
  bool _backPressed = false;
  bool _focusLost = false;
  std::optional<InputScript> _script;
  size_t _scriptCursor = 0;
  int64_t _scriptStartFrame = 0;
  InputRecorder* _recorder = nullptr;
};

// The engine's one pointer, read by the UI, the game and the main loop.
Input& MainInput();

}  // namespace Engine
