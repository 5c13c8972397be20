// The pause of a race: what pauses and resumes it, the clock standing still, the
// pointer held back from the race, and the pause ending when the flow moves on.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "engine/input/Input.h"
#include "game/game_flow/GameStates.h"
#include "game/game_flow/PauseComponents.h"
#include "game/game_flow/PauseSystem.h"
#include "game/game_flow/ScreenIds.h"
#include "game/screens/ScreenComponents.h"

namespace Modules::Rungmark {
namespace {

using namespace Engine::Ecs;
using namespace Modules::EventGroup;
using Screen = std::pair<int, int>;  // layer, id

const Screen PauseCard{0, UI::Id(UI::MainScreens::Pause)};
const Screen MainLayerCleared{0, UI::NoScreen};

// The pause system alone on a world, with a clock and a pointer of its own.
struct PauseRig {
  Engine::GameClock Clock;
  Engine::Input Pointer;
  World TheWorld;
  SystemGroup Root{TheWorld, "Root"};

  PauseRig() {
    Root.Add<PauseSystem>(&Clock, &Pointer);
    Root.Init();
  }

  // A race that began in an earlier frame.
  void Racing() { CreateState<GamePlayState>().Del<StateEnter>(); }
  template <class S>
  Entity CreateState() {
    return StateFactory::CreateState<S>(TheWorld);
  }

  // One frame: the input begins it, `during` happens (events, clicks), the group runs.
  // Returns the screens the pause asked for, which the screen switcher would take.
  template <class F>
  std::vector<Screen> Frame(F&& during) {
    Pointer.BeginFrame();
    during();
    Root.Run();
    std::vector<Screen> requests;
    auto& tags = TheWorld.GetFilter<Inc<UICoreECS::ShowScreenTag>>();
    for (int i : tags.Iterate()) {
      requests.emplace_back(tags.Get1(i).Layer, tags.Get1(i).ID);
      tags.GetEntity(i).Destroy();
    }
    auto& entered = TheWorld.GetFilter<Inc<StateEnter>>();
    for (int i : entered.Iterate()) entered.GetEntity(i).Del<StateEnter>();
    return requests;
  }
  std::vector<Screen> Frame() {
    return Frame([] {});
  }
  std::vector<Screen> Back() {
    return Frame([this] { Pointer.HandleEvent(Escape()); });
  }
  void Request(bool pause) { TheWorld.NewEntity().Get<PauseRequest>().Pause = pause; }
  bool Paused() { return TheWorld.GetFilter<Inc<GamePaused>>().Count() == 1; }

  static SDL_Event Escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    return e;
  }
};

struct PauseSystemTest : ::testing::Test, PauseRig {};

TEST_F(PauseSystemTest, BackPausesARaceAndBackAgainResumesIt) {
  Racing();
  Clock.SetTimeScale(0.75);
  EXPECT_EQ(Back(), std::vector<Screen>{PauseCard});
  EXPECT_TRUE(Paused());
  EXPECT_EQ(Clock.TimeScale(), 0.0);

  // A finger on the card: the UI saw it, the race must not.
  Frame([this] { Pointer.Apply(Engine::PointerAction::Down, Engine::Vec2(100.0f, 100.0f)); });
  EXPECT_TRUE(Pointer.HeldBack());
  EXPECT_FALSE(Pointer.Pointer());
  Clock.Tick(0.5);
  EXPECT_EQ(Clock.DeltaTime(), 0.0) << "the game clock stands still";
  EXPECT_EQ(Clock.FixedStepsDue(), 0) << "and physics with it";

  EXPECT_EQ(Back(), std::vector<Screen>{MainLayerCleared});
  EXPECT_FALSE(Paused());
  EXPECT_EQ(Clock.TimeScale(), 0.75) << "the scale from before the pause";
  Frame();
  EXPECT_TRUE(Pointer.Pointer()) << "the finger reaches the race again";
}

TEST_F(PauseSystemTest, TheButtonsAskThroughSignalsThatLastOneFrame) {
  Racing();
  Request(true);
  EXPECT_EQ(Frame(), std::vector<Screen>{PauseCard});
  EXPECT_TRUE(Paused());
  EXPECT_EQ(TheWorld.GetFilter<Inc<PauseRequest>>().Count(), 0);
  Request(true);
  EXPECT_TRUE(Frame().empty()) << "the HUD's button while paused changes nothing";
  EXPECT_TRUE(Paused());
  Request(false);
  EXPECT_EQ(Frame(), std::vector<Screen>{MainLayerCleared});
  EXPECT_FALSE(Paused());
  EXPECT_EQ(Clock.TimeScale(), 1.0);
  Request(false);
  EXPECT_TRUE(Frame().empty()) << "resume with nothing paused";
}

TEST_F(PauseSystemTest, OnlyARaceInPlayPauses) {
  struct Case {
    const char* Name;
    void (*Setup)(PauseRig&);
  };
  const Case cases[] = {
      {"tap to start", [](PauseRig& t) { t.CreateState<NextLevelState>().Del<StateEnter>(); }},
      {"the finish", [](PauseRig& t) { t.CreateState<EndGameState>().Del<StateEnter>(); }},
      {"the race starting this frame: its screens are being set up",
       [](PauseRig& t) { t.CreateState<GamePlayState>(); }},
      {"the race ending this frame",
       [](PauseRig& t) {
         t.Racing();
         t.CreateState<EndGameState>();
       }},
      {"an ad covering the game",
       [](PauseRig& t) {
         t.Racing();
         t.Pointer.HoldBackForThisFrame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PauseRig t;
    t.Pointer.BeginFrame();
    c.Setup(t);
    t.Pointer.HandleEvent(Escape());
    t.Root.Run();
    EXPECT_FALSE(t.Paused());
    EXPECT_EQ(t.Clock.TimeScale(), 1.0);
    EXPECT_EQ(t.TheWorld.GetFilter<Inc<UICoreECS::ShowScreenTag>>().Count(), 0);
  }
}

TEST_F(PauseSystemTest, GoingToTheBackgroundPausesAndComingBackDoesNotResume) {
  Racing();
  // The main loop has already stopped the clock for the background when the race sees it.
  Clock.SetTimeScale(0.0);
  EXPECT_EQ(Frame([this] {
              SDL_Event focus{};
              focus.type = SDL_WINDOWEVENT;
              focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
              Pointer.HandleEvent(focus);
            }),
            std::vector<Screen>{PauseCard});
  ASSERT_TRUE(Paused());
  Clock.SetTimeScale(1.0);  // back in front: the main loop puts its scale back
  Frame();
  EXPECT_EQ(Clock.TimeScale(), 0.0) << "the card waits for the player";
  Back();
  EXPECT_EQ(Clock.TimeScale(), 1.0) << "a race paused in the background resumes at normal speed";
}

TEST_F(PauseSystemTest, ARestartFromTheCardEndsThePauseAndLeavesTheScreensToTheFlow) {
  Racing();
  Back();
  ASSERT_TRUE(Paused());
  // The card's restart button creates the restart state between frames.
  const std::vector<Screen> requests = Frame([this] { CreateState<RestartRoundState>(); });
  EXPECT_TRUE(requests.empty()) << "entering the next level clears the card itself";
  EXPECT_FALSE(Paused());
  EXPECT_EQ(Clock.TimeScale(), 1.0) << "the level loads and the next race runs at normal speed";
  EXPECT_FALSE(Pointer.HeldBack());
}

}  // namespace
}  // namespace Modules::Rungmark
