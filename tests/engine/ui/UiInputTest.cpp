// Pointer dispatch to the UI: clicks, the pressed state, cancelled drags,
// canvas groups that block or disable, receivers, the top-most hit, pointer-down
// handlers, sliders, and whether the world may see the press.
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace Engine::Ui;

constexpr Vec2 kScreen{540.0f, 960.0f};
constexpr Vec2 kCentre{270.0f, 480.0f};
constexpr Vec2 kOff{270.0f, 100.0f};

struct Pointer {
  UiInput Input;
  Scene& World;
  bool Down(Vec2 p) { return Input.Dispatch(World, kScreen, true, true, false, p); }
  bool Hold(Vec2 p) { return Input.Dispatch(World, kScreen, false, true, false, p); }
  bool Up(Vec2 p) { return Input.Dispatch(World, kScreen, false, false, true, p); }
  bool Idle(Vec2 p) { return Input.Dispatch(World, kScreen, false, false, false, p); }
};

struct PressCounter : SceneComponent {
  int Presses = 0;
  Vec2 Last{0.0f};
  void OnPointerDown(const PointerEventData& e) override {
    ++Presses;
    Last = e.Position;
  }
};

TEST(UiInputTest, ClickOnReleaseInsideAndPressedWhileHeld) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  int clicks = 0;
  Button& button = ui.AddButton(canvas.Object(), "Play", {200, 80}, {0, 0}, &clicks);
  Pointer p{UiInput{}, ui.World};

  EXPECT_TRUE(p.Down(kCentre));
  EXPECT_TRUE(button.IsPressed());
  EXPECT_TRUE(p.Hold(kCentre + Vec2(30, 10)));
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(clicks, 0);  // a press is not a click
  EXPECT_TRUE(p.Up(kCentre + Vec2(30, 10)));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_FALSE(p.Idle(kCentre));  // nothing held: nothing for the UI

  // Press and release within one frame (a quick tap in a script) clicks too.
  EXPECT_TRUE(p.Input.Dispatch(ui.World, kScreen, true, false, true, kCentre));
  EXPECT_EQ(clicks, 2);
}

TEST(UiInputTest, CancelledDragDoesNotClick) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  int clicks = 0;
  Button& button = ui.AddButton(canvas.Object(), "Play", {200, 80}, {0, 0}, &clicks);
  int otherClicks = 0;
  ui.AddButton(canvas.Object(), "Other", {200, 80}, {0, -300}, &otherClicks);
  Pointer p{UiInput{}, ui.World};

  p.Down(kCentre);
  EXPECT_TRUE(p.Hold(kOff));         // dragged off: still the UI's press...
  EXPECT_FALSE(button.IsPressed());  // ... but the button lets go of its look
  p.Hold(kCentre);
  EXPECT_TRUE(button.IsPressed());  // and takes it back when the pointer returns
  p.Hold(Vec2(270, 180));           // over the other button
  EXPECT_TRUE(p.Up(Vec2(270, 180)));
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(otherClicks, 0);  // a release alone never clicks
}

TEST(UiInputTest, BlockingGroupStopsPressesAndNonBlockingLetsThemThrough) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  int clicks = 0;
  ui.AddButton(canvas.Object(), "Play", {200, 80}, {0, 0}, &clicks);
  // A full-screen cover drawn after the button.
  Image& cover = ui.AddImage(canvas.Object(), "Cover", {540, 960}, {0, 0}, Color(0, 0, 0, 0.5f));
  CanvasGroup& group = cover.Object().AddComponent<CanvasGroup>();
  Pointer p{UiInput{}, ui.World};

  EXPECT_TRUE(p.Down(kCentre));  // the cover takes it
  p.Up(kCentre);
  EXPECT_EQ(clicks, 0);

  group.BlocksRaycasts = false;
  EXPECT_TRUE(p.Down(kCentre));
  p.Up(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST(UiInputTest, NonInteractableGroupKeepsThePressButClicksNothing) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  SceneObject& panel = ui.AddWidget(canvas.Object(), "Panel", {540, 960});
  CanvasGroup& outer = panel.AddComponent<CanvasGroup>();
  SceneObject& inner = ui.AddWidget(panel, "Inner", {540, 960});
  inner.AddComponent<CanvasGroup>();
  int clicks = 0;
  Button& button = ui.AddButton(inner, "Play", {200, 80}, {0, 0}, &clicks);
  Pointer p{UiInput{}, ui.World};

  outer.Interactable = false;  // nested: the outer group rules the inner one
  EXPECT_TRUE(p.Down(kCentre));
  EXPECT_FALSE(button.IsPressed());
  EXPECT_TRUE(p.Up(kCentre));
  EXPECT_EQ(clicks, 0);

  outer.Interactable = true;
  button.Interactable = false;
  p.Down(kCentre);
  p.Up(kCentre);
  EXPECT_EQ(clicks, 0);
}

TEST(UiInputTest, OnlyCanvasesWithAnEnabledReceiverTakeThePointer) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas(0, /*receiver=*/false);
  int clicks = 0;
  ui.AddButton(canvas.Object(), "Play", {200, 80}, {0, 0}, &clicks);
  Pointer p{UiInput{}, ui.World};

  EXPECT_FALSE(p.Down(kCentre));  // the world gets it
  p.Up(kCentre);
  EXPECT_EQ(clicks, 0);

  CanvasInputReceiver& receiver = canvas.Object().AddComponent<CanvasInputReceiver>();
  EXPECT_TRUE(p.Down(kCentre));
  p.Up(kCentre);
  EXPECT_EQ(clicks, 1);

  receiver.SetEnabled(false);
  EXPECT_FALSE(p.Down(kCentre));
  p.Up(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST(UiInputTest, TopMostHitWinsBySortOrderThenHierarchy) {
  UiScene ui;
  Canvas& high = ui.AddCanvas(5);
  Canvas& low = ui.AddCanvas(0);  // made later, but drawn below
  int highClicks = 0, lowClicks = 0, laterClicks = 0;
  ui.AddButton(low.Object(), "Low", {200, 80}, {0, 0}, &lowClicks);
  Button& highButton = ui.AddButton(high.Object(), "High", {200, 80}, {0, 0}, &highClicks);
  Pointer p{UiInput{}, ui.World};
  p.Down(kCentre);
  p.Up(kCentre);
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 0);

  // In one canvas the later sibling is drawn on top and wins.
  ui.AddButton(high.Object(), "Later", {200, 80}, {0, 0}, &laterClicks);
  p.Down(kCentre);
  p.Up(kCentre);
  EXPECT_EQ(laterClicks, 1);
  EXPECT_EQ(highClicks, 1);

  // An inactive widget is not there at all.
  highButton.Object().GetTransform().Parent()->Object().Find("Later")->SetActive(false);
  p.Down(kCentre);
  p.Up(kCentre);
  EXPECT_EQ(highClicks, 2);
}

TEST(UiInputTest, PointerDownReachesTheHitObjectAndItsAncestors) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  SceneObject& screen = ui.AddWidget(canvas.Object(), "TapToStart", {540, 960});
  PressCounter& onScreen = screen.AddComponent<PressCounter>();
  Image& area = ui.AddImage(screen, "Area", {540, 960}, {0, 0}, Color::Clear());
  PressCounter& onArea = area.Object().AddComponent<PressCounter>();
  Pointer p{UiInput{}, ui.World};

  EXPECT_TRUE(p.Down(Vec2(100, 200)));
  EXPECT_EQ(onArea.Presses, 1);
  EXPECT_EQ(onScreen.Presses, 1);
  EXPECT_EQ(onArea.Last, Vec2(100, 200));
  p.Hold(Vec2(100, 200));
  p.Up(Vec2(100, 200));
  EXPECT_EQ(onArea.Presses, 1);  // once per press, not per frame held

  area.RaycastTarget = false;  // nothing left to hit
  EXPECT_FALSE(p.Down(Vec2(100, 200)));
  EXPECT_EQ(onScreen.Presses, 1);
}

TEST(UiInputTest, SliderFollowsTheDrag) {
  UiScene ui;
  Canvas& canvas = ui.AddCanvas();
  Image& track = ui.AddImage(canvas.Object(), "Track", {400, 40}, {0, 0}, Color::White());
  Slider& slider = track.Object().AddComponent<Slider>();
  SceneObject& fill = ui.AddWidget(track.Object(), "Fill", {0, 0});
  auto& fillRt = *fill.GetComponent<RectTransform>();
  fillRt.AnchorMin = {0, 0};
  fillRt.AnchorMax = {1, 1};
  slider.FillRect = fill.Handle();
  float reported = -1.0f;
  slider.AddListener([&](float v) { reported = v; });
  Pointer p{UiInput{}, ui.World};

  p.Down(Vec2(170, 480));  // a quarter along the 400-wide track from x 70
  EXPECT_NEAR(slider.Value(), 0.25f, 1e-4f);
  p.Hold(Vec2(900, 480));  // past the end: clamped
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  EXPECT_FLOAT_EQ(reported, 1.0f);
  p.Up(Vec2(900, 480));
  slider.SetValue(0.5f);
  p.Idle(kCentre);  // a layout pass
  EXPECT_NEAR(fillRt.ScreenRect().Max.x, 270.0f, 0.01f);
}

}  // namespace
}  // namespace Tests
