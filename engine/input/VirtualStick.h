// Keyboard and gamepad steering, as the direction of a virtual drag: the input
// presses the primary pointer at a fixed point of the screen while a direction is
// held and moves it around that point, so the game's floating joystick sees what a
// finger would do and needs no second way of steering.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

enum class StickDirection { Up, Down, Left, Right };

class VirtualStick {
 public:
  // Where the virtual finger goes down, in normalised screen coordinates
  // (x / width, y / height, origin bottom-left): the middle of the screen, clear
  // of the HUD's buttons in the corners.
  static constexpr float PressX = 0.5f;
  static constexpr float PressY = 0.5f;
  // How far a full deflection drags it from there, in normalised units of each
  // screen axis: past the joystick's full-pace zone, inside its floating distance,
  // so the joystick's origin stays on the press point.
  static constexpr float Reach = 0.1f;
  // A gamepad stick is never quite at rest: deflections up to this count as none.
  static constexpr float DeadZone = 0.25f;

  void SetKey(StickDirection direction, bool down);
  // The gamepad's left stick, each axis in [-1, 1] with y up.
  void SetStick(Vec2 axes) { _axes = axes; }
  Vec2 StickAxes() const { return _axes; }
  // Everything released (the window lost focus, the pad was pulled out).
  void Clear() { *this = VirtualStick(); }

  // True while a key is held or the stick is out of its dead zone.
  bool Active() const;
  // Direction and pace within the unit disc: keys give full length (opposite
  // keys cancel out), the stick its deflection past the dead zone; both together
  // add up, capped at length 1.
  Vec2 Deflection() const;
  // The virtual pointer for a screen of `width` x `height` pixels, origin bottom-left.
  Vec2 PointerPosition(int width, int height) const;
  Vec2 PressPosition(int width, int height) const;

 private:
  bool _keys[4] = {false, false, false, false};
  Vec2 _axes{0.0f};
};

}  // namespace Engine
