// Show and hide chains on a screen built in code: instant steps hand over at
// once, timed steps lock the screen, and a new show or hide stops them.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/ECSUIScreen.h"
#include "game/screens/InstantSwitchers.h"
#include "game/screens/TimedSwitchers.h"

namespace UICoreECS {
namespace {

// Builds a screen in a real scene, fills its show and hide chains with switcher components, and
// moves a game clock by hand to see when each step hands over. A test adds switchers in the order
// they should run, calls Init, then Show or Hide, then Frame for as much time as must pass.
// Whether the panel or a marker object is active tells if a later step has been reached, and
// LockHolder tells if a timed step still holds the screen.
class Chains : public ::testing::Test {
 protected:
  Chains() {
    Engine::SceneObject& root = scene.CreateObject("Screen");
    screen = &root.AddComponent<ECSUIScreen>();
    panel = &scene.CreateObject("Panel", &root);
    panel->SetActive(false);
  }
  // The clock ticks first so that updates, then routines and tweens, work with the new time. The
  // argument is real time: at time scale 0 a frame still moves real-time waits but adds no game
  // time.
  void Frame(double seconds = 0.1) {
    clock.Tick(seconds);
    scene.RunUpdate();
    scene.RunRoutinesAndTweens();
    scene.EndOfFrame();
  }
  // The component lives on the screen's own object and the chain gets only its address. The order
  // of AddTo calls is therefore the order of the steps.
  template <class T>
  T& AddTo(ECSUIScreen::Chain& chain) {
    T& s = screen->Object().AddComponent<T>();
    chain.push_back(&s);
    return s;
  }
  void Init() { screen->Init(world, world.NewEntity(), 4, 0); }

  Engine::GameClock clock;
  // Built from the clock, so the clock must stay declared above it: members are constructed in
  // this order and destroyed in reverse.
  Engine::Scene scene{clock};
  Engine::Ecs::World world;
  ECSUIScreen* screen = nullptr;
  Engine::SceneObject* panel = nullptr;
};

TEST_F(Chains, CanvasThenRealTimeSleepThenActivate) {
  Engine::SceneObject& canvasObject = scene.CreateObject("Canvas", &screen->Object());
  auto& canvas = canvasObject.AddComponent<Engine::Ui::Canvas>();
  auto& receiver = canvasObject.AddComponent<Engine::Ui::CanvasInputReceiver>();
  // Both start disabled so that finding them enabled after Show proves the canvas step did it.
  canvas.SetEnabled(false);
  receiver.SetEnabled(false);
  auto& c = AddTo<CanvasSwitcher>(screen->ShowChain());
  c.SetCanvas(&canvas);
  c.SetRaycaster(&receiver);
  AddTo<SleepSwithcer>(screen->ShowChain());  // 0.5 s of real time by default
  AddTo<ActiveSwitcher>(screen->ShowChain()).SetTarget(panel);
  Init();

  clock.SetTimeScale(0.0);  // a paused game does not hold up a real-time wait
  screen->Show();
  // No frame has run since Show, so the canvas step finished inside that call and the chain has
  // already moved on to the wait.
  EXPECT_TRUE(canvas.Enabled());
  EXPECT_TRUE(receiver.Enabled());
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_NE(screen->LockHolder(), nullptr) << "the wait holds the lock";
  // Four frames make 0.4 s, short of the 0.5 s wait. The next one brings it to 0.55 s, clear of
  // rounding at the limit.
  for (int i = 0; i < 4; ++i) Frame(0.1);
  EXPECT_FALSE(panel->ActiveSelf());
  Frame(0.15);
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_EQ(screen->LockHolder(), nullptr);
}

TEST_F(Chains, GameTimeSleepWaitsForTheGameClock) {
  AddTo<SleepSwithcer>(screen->ShowChain()).Setup(0.3f, false);
  AddTo<ActiveSwitcher>(screen->ShowChain()).SetTarget(panel);
  Init();
  clock.SetTimeScale(0.0);
  screen->Show();
  // A full second of real time passes here, but at scale 0 none of it counts towards the 0.3 s
  // wait.
  for (int i = 0; i < 10; ++i) Frame(0.1);
  EXPECT_FALSE(panel->ActiveSelf());
  clock.SetTimeScale(1.0);
  // Three frames would land right on 0.3 s, where rounding could decide the result; the fourth
  // leaves a margin.
  for (int i = 0; i < 4; ++i) Frame(0.1);
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(Chains, HidingDuringASlideStopsItWhereItIs) {
  Engine::SceneObject& hidePoint = scene.CreateObject("HidePoint");
  Engine::SceneObject& showPoint = scene.CreateObject("ShowPoint");
  hidePoint.GetTransform().SetPosition({0, -1000, 0});
  showPoint.GetTransform().SetPosition({0, 0, 0});
  panel->SetActive(true);
  panel->GetTransform().SetPosition({500, 500, 0});  // jumps to the hide point at the first frame
  AddTo<MoveScreenSwitch>(screen->ShowChain()).Setup(&hidePoint, &showPoint, panel, 1.0f);
  Engine::SceneObject& marker = scene.CreateObject("ShownMarker");
  marker.SetActive(false);
  AddTo<ActiveSwitcher>(screen->ShowChain()).SetTarget(&marker);
  Engine::SceneObject& hidden = scene.CreateObject("HiddenMarker");
  AddTo<ActiveSwitcher>(screen->HideChain()).SetTarget(&hidden);
  Init();

  screen->Show();
  // Checked before any Frame, so Show itself has already moved the panel from (500, 500) to the
  // hide point.
  EXPECT_FLOAT_EQ(panel->GetTransform().Position().y, -1000.0f);
  EXPECT_FLOAT_EQ(panel->GetTransform().Position().x, 0.0f);
  Frame(0.25);
  Frame(0.25);
  // Half of the one-second slide has passed. Only a place between the two ends is required, so the
  // test does not depend on the easing curve.
  const float y = panel->GetTransform().Position().y;
  EXPECT_GT(y, -1000.0f);
  EXPECT_LT(y, 0.0f);

  screen->Hide();
  EXPECT_FALSE(hidden.ActiveSelf()) << "the hide chain starts at once";
  // Another 2.5 s is far more than the slide had left, so a slide still running would move the
  // panel and then activate the marker.
  for (int i = 0; i < 10; ++i) Frame(0.25);
  EXPECT_FLOAT_EQ(panel->GetTransform().Position().y, y) << "the slide stays where it was stopped";
  EXPECT_FALSE(marker.ActiveSelf()) << "the show chain's later steps never run";
}

TEST_F(Chains, CompletedSlideEndsOnTheShowPointAndHandsOver) {
  Engine::SceneObject& hidePoint = scene.CreateObject("HidePoint");
  Engine::SceneObject& showPoint = scene.CreateObject("ShowPoint");
  hidePoint.GetTransform().SetPosition({-300, 0, 0});
  showPoint.GetTransform().SetPosition({200, 0, 0});
  panel->SetActive(true);
  auto& move = AddTo<MoveScreenSwitch>(screen->ShowChain());
  move.Setup(&hidePoint, &showPoint, panel, 0.5f);
  Engine::SceneObject& marker = scene.CreateObject("Marker");
  marker.SetActive(false);
  AddTo<ActiveSwitcher>(screen->ShowChain()).SetTarget(&marker);
  Init();
  screen->Show();
  // 0.8 s covers the 0.5 s slide with frames to spare, so the panel must rest exactly on the show
  // point.
  for (int i = 0; i < 8; ++i) Frame(0.1);
  EXPECT_FLOAT_EQ(panel->GetTransform().Position().x, 200.0f);
  EXPECT_TRUE(marker.ActiveSelf());
  EXPECT_FALSE(move.IsRunning());
}

TEST_F(Chains, EmptyChainsToggleTheScreenObject) {
  Init();
  // Hide comes first because the screen object starts active; a Show would have nothing visible to
  // change.
  screen->Hide();
  EXPECT_FALSE(screen->Object().ActiveSelf());
  screen->Show();
  EXPECT_TRUE(screen->Object().ActiveSelf());
}

TEST_F(Chains, WithoutAHideChainHidingRunsTheShowChainsHideSteps) {
  AddTo<ActiveSwitcher>(screen->ShowChain()).SetTarget(panel);
  Init();
  screen->Show();
  EXPECT_TRUE(panel->ActiveSelf());
  // The hide chain is empty, so Hide falls back to the switchers of the show chain and runs them
  // in the hiding direction, which turns the panel off again.
  screen->Hide();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(screen->Object().ActiveSelf()) << "the chain owns the visibility, not the screen object";
}

TEST_F(Chains, AnimatorWithoutHideAnimationHandsOverAtOnce) {
  auto& animObject = scene.CreateObject("Anim", &screen->Object());
  auto& anim = animObject.AddComponent<Engine::Animator>();
  AddTo<AnimatorScreenSwitch>(screen->HideChain()).Setup(&anim, "In", "Out", 0.5f, 0.5f, false);
  AddTo<ActiveSwitcher>(screen->HideChain()).SetTarget(panel);
  Init();
  // The fixture leaves the panel inactive, so it is switched on here to give the last hide step
  // something to turn off.
  panel->SetActive(true);
  anim.SetEnabled(true);
  screen->Hide();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(anim.Enabled()) << "the animator is left as it was";
  EXPECT_EQ(screen->LockHolder(), nullptr);
}

}  // namespace
}  // namespace UICoreECS
