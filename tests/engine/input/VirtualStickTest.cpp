// Keys, the gamepad's stick and its d-pad as a drag of the primary pointer around
// the press point, and the back keys.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace {

using Engine::Input;
using Engine::Vec2;
using Engine::VirtualStick;

// Deflection divides by these sizes, so a test that uses it must pass the same ones to SetScreen
// with a scale of 1.
constexpr int W = 540;
constexpr int H = 960;

// SDL sets repeat to a non-zero value on the key-downs it sends while a key is held.
SDL_Event Key(SDL_Scancode code, bool down, int repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

// The range is lopsided, -32768 to 32767, so full left and full right differ by one in size.
SDL_Event Axis(SDL_GameControllerAxis axis, Sint16 value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = value;
  return e;
}

SDL_Event PadButton(SDL_GameControllerButton button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

SDL_Event FocusLost() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

// The pointer's offset from the press point in normalised screen units, divided by
// the stick's reach: the direction and pace the joystick will read.
Vec2 Deflection(const Input& input) {
  // Undoes the stick's mapping. A pointer at (PressX + Reach) * W gives x = 1, and since y counts
  // from the bottom, a positive y means up.
  const Vec2 p = input.PointerPosition();
  return {(p.x / W - VirtualStick::PressX) / VirtualStick::Reach,
          (p.y / H - VirtualStick::PressY) / VirtualStick::Reach};
}

TEST(VirtualStickTest, KeysAndTheStickDragThePointerAroundThePressPoint) {
  struct Case {
    const char* Name;
    std::vector<SDL_Event> Events;
    Vec2 Expected;  // deflection in the frame after the press
  };
  // One over the square root of two. Two keys give (0.707, 0.707), whose length is 1; a plain (1,
  // 1) would be about 1.41 times full pace.
  const float diagonal = 0.70710678f;
  // Opposite keys cancel to no deflection but still hold the pointer down. The half-left case
  // shows that pace is counted from the edge of the dead zone: 16384 is half the range, and (0.5 -
  // 0.25) / (1 - 0.25) = 1/3 fits a dead zone of a quarter. The down-left case has a length of
  // about 32767, so it is full pace on the diagonal.
  const std::vector<Case> cases = {
      {"right arrow", {Key(SDL_SCANCODE_RIGHT, true)}, {1, 0}},
      {"left arrow", {Key(SDL_SCANCODE_LEFT, true)}, {-1, 0}},
      {"up arrow: away from the camera", {Key(SDL_SCANCODE_UP, true)}, {0, 1}},
      {"down arrow", {Key(SDL_SCANCODE_DOWN, true)}, {0, -1}},
      {"W", {Key(SDL_SCANCODE_W, true)}, {0, 1}},
      {"A", {Key(SDL_SCANCODE_A, true)}, {-1, 0}},
      {"S", {Key(SDL_SCANCODE_S, true)}, {0, -1}},
      {"D", {Key(SDL_SCANCODE_D, true)}, {1, 0}},
      {"up and right: a diagonal of full pace",
       {Key(SDL_SCANCODE_UP, true), Key(SDL_SCANCODE_D, true)},
       {diagonal, diagonal}},
      {"W and the up arrow count once", {Key(SDL_SCANCODE_W, true), Key(SDL_SCANCODE_UP, true)}, {0, 1}},
      {"left and right cancel out but hold", {Key(SDL_SCANCODE_LEFT, true), Key(SDL_SCANCODE_RIGHT, true)}, {0, 0}},
      {"stick full right", {Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767)}, {1, 0}},
      {"stick full up (SDL's y grows downwards)", {Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)}, {0, 1}},
      {"stick half left: pace past the dead zone", {Axis(SDL_CONTROLLER_AXIS_LEFTX, -16384)}, {-1.0f / 3.0f, 0}},
      {"stick down-left",
       {Axis(SDL_CONTROLLER_AXIS_LEFTX, -23170), Axis(SDL_CONTROLLER_AXIS_LEFTY, 23170)},
       {-diagonal, -diagonal}},
      {"d-pad right", {PadButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true)}, {1, 0}},
      {"key and stick together stay within full pace",
       {Key(SDL_SCANCODE_RIGHT, true), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768)},
       {diagonal, diagonal}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Input input;
    input.SetScreen(W, H, 1.0f);
    input.BeginFrame();
    for (const SDL_Event& e : c.Events) input.HandleEvent(e);
    // The press frame puts the finger down on the press point only, as a first touch
    // places the joystick.
    EXPECT_TRUE(input.PointerDown());
    // The deflection is not applied yet, whatever the events asked for. A drag that began off the
    // press point would give the joystick a wrong centre.
    EXPECT_EQ(input.PointerPosition(), Vec2(W * VirtualStick::PressX, H * VirtualStick::PressY));
    // No further event is sent. The held keys and the last stick position are remembered, and this
    // call turns them into the drag.
    input.BeginFrame();
    EXPECT_TRUE(input.Pointer());
    EXPECT_FALSE(input.PointerDown());
    EXPECT_NEAR(Deflection(input).x, c.Expected.x, 1e-3f);
    EXPECT_NEAR(Deflection(input).y, c.Expected.y, 1e-3f);
  }
}

TEST(VirtualStickTest, NothingPressesTheStickInsideItsDeadZoneOrKeysThatDoNotSteer) {
  Input input;
  input.BeginFrame();
  // Both axes are off centre together here. Their combined length is about 7810 of 32768, or 0.24,
  // and must still count as rest.
  input.HandleEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 6000));  // a worn stick at rest
  input.HandleEvent(Axis(SDL_CONTROLLER_AXIS_LEFTY, -5000));
  // These are real presses, but of keys and a button that do not steer, so they must not put the
  // pointer down.
  input.HandleEvent(Key(SDL_SCANCODE_SPACE, true));
  input.HandleEvent(Key(SDL_SCANCODE_ESCAPE, true));
  input.HandleEvent(PadButton(SDL_CONTROLLER_BUTTON_A, true));
  EXPECT_FALSE(input.Pointer());
  EXPECT_FALSE(input.PointerDown());
}

TEST(VirtualStickTest, TurningReleasingAndTappingMoveThePointerAsAFingerWould) {
  Input input;
  input.SetScreen(W, H, 1.0f);
  input.BeginFrame();
  input.HandleEvent(Key(SDL_SCANCODE_RIGHT, true));
  input.BeginFrame();
  // Turning while held drags on, without a second press.
  input.HandleEvent(Key(SDL_SCANCODE_RIGHT, false));
  // For a moment between the two events no key is held. The pointer must not lift there, or a
  // quick turn would read as a release and a new press.
  input.HandleEvent(Key(SDL_SCANCODE_UP, true));
  EXPECT_TRUE(input.Pointer());
  EXPECT_FALSE(input.PointerDown());
  EXPECT_FALSE(input.PointerUp());
  // Read in the same frame as the turn: once the pointer is down, a new direction applies at once
  // and does not wait for the next BeginFrame.
  EXPECT_NEAR(Deflection(input).y, 1.0f, 1e-3f);
  input.BeginFrame();
  input.HandleEvent(Key(SDL_SCANCODE_UP, false));
  EXPECT_TRUE(input.Pointer()) << "a key let go may be another pressed in the same frame";
  input.BeginFrame();
  EXPECT_TRUE(input.PointerUp()) << "the last key up lifts the finger at the next frame";
  EXPECT_FALSE(input.Pointer());

  // A key tapped inside one frame is a tap: a press, and the release right after.
  input.BeginFrame();
  input.HandleEvent(Key(SDL_SCANCODE_W, true));
  input.HandleEvent(Key(SDL_SCANCODE_W, false));
  EXPECT_TRUE(input.PointerDown());
  // The release waits for this call, so a key tap spreads over two frames. A press and a release
  // applied directly to Input would both show in one.
  input.BeginFrame();
  EXPECT_TRUE(input.PointerUp());
  input.BeginFrame();
  EXPECT_FALSE(input.Pointer());
  // The key was up before any drag began, so the pointer never left the press point.
  EXPECT_EQ(input.PointerPosition(), Vec2(W * VirtualStick::PressX, H * VirtualStick::PressY))
      << "a released stick does not drag on";
}

TEST(VirtualStickTest, AHeldMouseKeepsThePointerUntilItIsReleased) {
  Input input;
  input.SetScreen(W, H, 1.0f);
  input.BeginFrame();
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEBUTTONDOWN;
  mouse.button.button = SDL_BUTTON_LEFT;
  mouse.button.x = 10;
  mouse.button.y = 20;
  input.HandleEvent(mouse);
  // The key is remembered although the mouse owns the pointer, which is what allows the takeover
  // further down.
  input.HandleEvent(Key(SDL_SCANCODE_RIGHT, true));
  EXPECT_EQ(input.PointerPosition(), Vec2(10.0f, H - 20.0f)) << "the key does not snatch the mouse's drag";

  input.BeginFrame();
  // Only the type changes; the event keeps its button and its position from the press.
  mouse.type = SDL_MOUSEBUTTONUP;
  input.HandleEvent(mouse);
  // The key still held takes the pointer over from here, with a press of its own.
  EXPECT_TRUE(input.Pointer());
  EXPECT_EQ(input.PointerPosition(), Vec2(W * VirtualStick::PressX, H * VirtualStick::PressY));
  // The takeover goes through the same two steps as a fresh press: the press point first, the
  // deflection one frame later.
  input.BeginFrame();
  EXPECT_NEAR(Deflection(input).x, 1.0f, 1e-3f);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 1;
  motion.motion.y = 1;
  input.HandleEvent(motion);
  EXPECT_NEAR(Deflection(input).x, 1.0f, 1e-3f) << "a mouse passing by does not move the keys' drag";
}

TEST(VirtualStickTest, FocusLossLetsGoOfHeldKeys) {
  Input input;
  input.BeginFrame();
  input.HandleEvent(Key(SDL_SCANCODE_LEFT, true));
  // Adds a second source to the held key, so that the focus loss has both a key and a stick
  // position to forget.
  input.HandleEvent(Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767));
  input.BeginFrame();
  // Neither a key-up nor a centred axis event follows. Without the reset, the old state would go
  // on dragging the pointer after the window is left.
  input.HandleEvent(FocusLost());
  EXPECT_TRUE(input.FocusLost());
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.Stick().Active()) << "the key-up happens while another window has the keyboard";
  // The focus flag lasts one frame, like the press and release flags, and the forgotten keys do
  // not press again.
  input.BeginFrame();
  EXPECT_FALSE(input.FocusLost());
  EXPECT_FALSE(input.Pointer());
}

TEST(VirtualStickTest, EscapeTheBackKeyAndStartReadAsBackForOneFrame) {
  struct Case {
    const char* Name;
    SDL_Event Event;
    bool Back;
  };
  // Only a fresh press counts. If the repeat did too, holding Escape would report back again and
  // again, for example closing a menu and then what lies beneath it.
  const std::vector<Case> cases = {
      {"Escape", Key(SDL_SCANCODE_ESCAPE, true), true},
      {"the phone's back button", Key(SDL_SCANCODE_AC_BACK, true), true},
      {"the pad's Start", PadButton(SDL_CONTROLLER_BUTTON_START, true), true},
      {"Escape held: the key repeat", Key(SDL_SCANCODE_ESCAPE, true, 1), false},
      {"Escape let go", Key(SDL_SCANCODE_ESCAPE, false), false},
      {"an arrow", Key(SDL_SCANCODE_UP, true), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Input input;
    input.BeginFrame();
    input.HandleEvent(c.Event);
    EXPECT_EQ(input.BackPressed(), c.Back);
    // The key was not released in the first three cases. The flag is cleared by the new frame, not
    // by a key-up.
    input.BeginFrame();
    EXPECT_FALSE(input.BackPressed());
  }
}

TEST(VirtualStickTest, AScriptedRunIgnoresTheKeyboard) {
  Input input;
  // An empty script again stands for any replay: it turns off both the steering keys and the back
  // key.
  input.SetScript(Engine::InputScript{});
  input.BeginFrame();
  input.HandleEvent(Key(SDL_SCANCODE_RIGHT, true));
  input.HandleEvent(Key(SDL_SCANCODE_ESCAPE, true));
  EXPECT_FALSE(input.Pointer());
  EXPECT_FALSE(input.BackPressed()) << "a replay must not depend on the keys pressed while it runs";
}

}  // namespace
