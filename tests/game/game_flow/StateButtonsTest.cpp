// The game's screen buttons: a state button creates its state on a click, the
// tap-to-start area on a press, both only once their screen gave them the world.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/ecs/World.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/game_flow/GameStates.h"
#include "game/game_flow/StateTransitionButton.h"
#include "game/game_flow/TTSButton.h"

namespace Modules::Rungmark {
namespace {

using namespace Engine::Ecs;
using namespace Modules::EventGroup;
using States = StateTransitionButton::States;

// Counts entities that hold T, GameState and StateEnter together. No system runs in these tests to
// remove StateEnter, so the counts add up over a whole test.
template <class T>
int Count(World& world) {
  return world.GetFilter<Inc<T, GameState, StateEnter>>().Count();
}

TEST(StateTransitionButtonTest, AClickCreatesTheNamedState) {
  Engine::GameClock clock;
  Engine::Scene scene{clock};
  World world;
  Engine::SceneObject& o = scene.CreateObject("Next");
  auto& button = o.AddComponent<Engine::Ui::Button>();
  auto& state = o.AddComponent<StateTransitionButton>();
  state.SetButton(&button);
  button.Click();
  EXPECT_EQ(world.GetFilter<Inc<GameState>>().Count(), 0) << "no world before the screen's Init";
  state.Init(world, NullEntity);

  // Pairs each enum value with the counter for the component it should create, since a runtime
  // value cannot pick a template argument by itself.
  const std::pair<States, int (*)(World&)> cases[] = {
      {States::NextLevelState, &Count<NextLevelState>},           {States::GamePlayState, &Count<GamePlayState>},
      {States::RoundCompletedState, &Count<RoundCompletedState>}, {States::RoundFailedState, &Count<RoundFailedState>},
      {States::RestartRoundState, &Count<RestartRoundState>},
  };
  for (auto [target, count] : cases) {
    // The target is changed on the same component between clicks. Each case expects exactly 1 of
    // its own type, and the total of 5 below also shows that the click made before Init was
    // dropped, not kept for later.
    state.SetState(target);
    button.Click();
    EXPECT_EQ(count(world), 1) << static_cast<int>(target);
  }
  EXPECT_EQ(world.GetFilter<Inc<GameState>>().Count(), 5);
  // 9 is none of the values in the table; the cast stands for a bad number in stored data, and the
  // total has to stay at 5.
  state.SetState(static_cast<States>(9));
  button.Click();
  EXPECT_EQ(world.GetFilter<Inc<GameState>>().Count(), 5) << "an unknown value does nothing";
}

// A full-screen tap area on a canvas, driven through the UI's own pointer dispatch.
TEST(TTSButtonTest, APressStartsTheRaceWithoutWaitingForTheRelease) {
  Engine::GameClock clock;
  Engine::Scene scene{clock};
  World world;
  Engine::SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Engine::Ui::Canvas>();
  canvas.AddComponent<Engine::Ui::CanvasInputReceiver>();
  Engine::SceneObject& area = scene.CreateObject("TapArea", &canvas);
  auto& rect = area.AddComponent<Engine::Ui::RectTransform>();
  // Anchors from 0 to 1 with a zero size delta stretch the area over the whole canvas, so the
  // point (270, 300) on a 540 by 960 screen falls inside it.
  rect.AnchorMin = Engine::Vec2(0.0f);
  rect.AnchorMax = Engine::Vec2(1.0f);
  rect.SizeDelta = Engine::Vec2(0.0f);
  // The image has zero alpha, yet it must still receive the pointer.
  area.AddComponent<Engine::Ui::Image>().Color = Engine::Color(0, 0, 0, 0);
  auto& tts = area.AddComponent<TTSButton>();
  Engine::Ui::UiInput input;
  const Engine::Vec2 screen(540, 960);
  const Engine::Vec2 at(270, 300);

  // The three flags are pressed this frame, held, and released this frame: true, true, false is a
  // press, false, true, false a hold and false, false, true a release.
  input.Dispatch(scene, screen, true, true, false, at);
  EXPECT_EQ(world.GetFilter<Inc<GameState>>().Count(), 0) << "no world before the screen's Init";
  // Ends the first press, so that the dispatch after Init counts as a new one.
  input.Dispatch(scene, screen, false, false, true, at);

  tts.Init(world, NullEntity);
  input.Dispatch(scene, screen, true, true, false, at);
  EXPECT_EQ(Count<GamePlayState>(world), 1) << "the press alone starts";
  input.Dispatch(scene, screen, false, true, false, at);
  input.Dispatch(scene, screen, false, false, true, at);
  EXPECT_EQ(Count<GamePlayState>(world), 1) << "the release adds nothing";
}

}  // namespace
}  // namespace Modules::Rungmark
