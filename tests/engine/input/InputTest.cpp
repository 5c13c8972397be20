// The primary pointer: per-frame flags, SDL coordinate conversion, and which events count.
#include "engine/input/Input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

using Engine::Input;
using Engine::PointerAction;
using Engine::Vec2;

// Down and Up mark a change during the frame, while Held is the state as it stands when read.
struct FrameState {
  bool Down, Held, Up;
};

TEST(InputTest, PressHoldReleaseOverFrames) {
  Input input;
  // Per frame: the actions applied during it, then what the game must read.
  struct Step {
    std::vector<PointerAction> Actions;
    FrameState Expected;
  };
  // One Input goes through all the steps, so each depends on the state left by those before it. A
  // press frame reads Down and Held together; a tap reads Down and Up but not Held, because the
  // pointer is up again by then.
  const std::vector<Step> steps = {
      {{}, {false, false, false}},
      {{PointerAction::Down}, {true, true, false}},
      {{PointerAction::Move}, {false, true, false}},
      {{PointerAction::Down}, {false, true, false}},  // a second press while held is only a move
      {{}, {false, true, false}},
      {{PointerAction::Up}, {false, false, true}},
      {{}, {false, false, false}},
      {{PointerAction::Up}, {false, false, false}},                     // a release while up is only a move
      {{PointerAction::Down, PointerAction::Up}, {true, false, true}},  // a tap inside one frame
      {{}, {false, false, false}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    input.BeginFrame();
    for (PointerAction a : steps[i].Actions) input.Apply(a, Vec2(10.0f, static_cast<float>(i)));
    SCOPED_TRACE("frame " + std::to_string(i));
    // The first BeginFrame starts frame 0, so the frame number equals the index of the step.
    EXPECT_EQ(input.Frame(), static_cast<int64_t>(i));
    EXPECT_EQ(input.PointerDown(), steps[i].Expected.Down);
    EXPECT_EQ(input.Pointer(), steps[i].Expected.Held);
    EXPECT_EQ(input.PointerUp(), steps[i].Expected.Up);
  }
}

// Coordinates are window points with y growing downwards, as SDL reports them. The default which
// stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks an event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as points, with y growing
// downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(InputTest, WindowPointsBecomeBottomLeftPixels) {
  Input input;
  // The size is in pixels and the last argument is pixels per window point, by which mouse
  // positions are multiplied.
  input.SetScreen(1080, 1920, 2.0f);  // a 540x960 window on a high-DPI screen
  input.BeginFrame();
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  EXPECT_TRUE(input.PointerDown());
  // x is 100 * 2 = 200. y is 200 * 2 = 400 from the top, so 1920 - 400 = 1520 from the bottom.
  EXPECT_EQ(input.PointerPosition(), Vec2(200.0f, 1920.0f - 400.0f));
  EXPECT_EQ(input.ScreenWidth(), 1080);
  EXPECT_EQ(input.ScreenHeight(), 1920);

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 0;
  motion.motion.y = 960;
  input.HandleEvent(motion);
  EXPECT_EQ(input.PointerPosition(), Vec2(0.0f, 0.0f));  // bottom-left corner
}

TEST(InputTest, FirstFingerIsThePointerAndTouchMouseEchoesAreIgnored) {
  Input input;
  input.SetScreen(400, 800, 1.0f);
  input.BeginFrame();
  input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  // SDL echoes touches as mouse events; they must not count twice.
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));  // a second finger is not the pointer
  EXPECT_TRUE(input.Pointer());
  // Still the first finger's place: 0.25 * 400 = 100 across, and 800 - 0.25 * 800 = 600 up. The
  // pixel scale plays no part for fingers.
  EXPECT_EQ(input.PointerPosition(), Vec2(100.0f, 600.0f));

  input.BeginFrame();
  // Only the finger that became the pointer can release it, so this lift must change nothing.
  input.HandleEvent(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
  EXPECT_TRUE(input.Pointer());
  input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 1.0f));
  EXPECT_TRUE(input.PointerUp());
  EXPECT_FALSE(input.Pointer());
  // The release brings a position of its own: 0.5 * 400 = 200, and y 1.0 is the bottom edge.
  EXPECT_EQ(input.PointerPosition(), Vec2(200.0f, 0.0f));
}

TEST(InputTest, OnlyTheLeftButtonPressesAndFocusLossReleases) {
  Input input;
  input.SetScreen(100, 100, 1.0f);
  input.BeginFrame();
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT));
  EXPECT_FALSE(input.Pointer());
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
  EXPECT_TRUE(input.Pointer());

  input.BeginFrame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No button-up is sent here. The release may happen over another window, so losing the focus has
  // to end the press by itself.
  input.HandleEvent(focus);
  EXPECT_FALSE(input.Pointer());
  EXPECT_TRUE(input.PointerUp());
}

// Covers a run with neither events nor SetScreen, where code that reads the screen size still gets
// usable numbers.
TEST(InputTest, HeadlessStateStaysUpWithTheDefaultScreen) {
  Input input;
  for (int i = 0; i < 3; ++i) input.BeginFrame();
  EXPECT_FALSE(input.Pointer());
  EXPECT_FALSE(input.PointerDown());
  EXPECT_EQ(input.ScreenWidth(), Input::DefaultScreenWidth);
  EXPECT_EQ(input.ScreenHeight(), Input::DefaultScreenHeight);
}

}  // namespace

namespace {

TEST(InputTest, APointerHeldBackReadsAsUpForTheRestOfTheFrameOnly) {
  Engine::Input input;
  input.BeginFrame();
  input.Apply(Engine::PointerAction::Down, Engine::Vec2(10.0f, 20.0f));
  // Stops the test unless the press is visible first; otherwise the false readings below would
  // prove nothing.
  ASSERT_TRUE(input.PointerDown());
  input.HoldBackForThisFrame();
  EXPECT_FALSE(input.PointerDown());
  EXPECT_FALSE(input.Pointer());
  EXPECT_TRUE(input.HeldBack());
  EXPECT_EQ(input.PointerPosition(), Engine::Vec2(10.0f, 20.0f)) << "where it is stays known";
  // No new event arrives, yet the pointer reads as held again. Holding back hides the press for
  // the frame and does not cancel it.
  input.BeginFrame();
  EXPECT_FALSE(input.HeldBack());
  EXPECT_TRUE(input.Pointer()) << "the finger is still down in the next frame";
}

}  // namespace
