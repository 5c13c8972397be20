// Desktop and phone controls in the whole game, in process: a key press starts the
// race and steers the runner through the pointer, the pause card freezes the race
// and resumes it, its restart goes through the game's flow, and closing the window
// quits with the store written.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/PrefsStore.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Consent.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/RaceView.h"
#include "game/game_flow/GameTypes.h"
#include "game/game_flow/PauseButton.h"
#include "game/game_flow/StateTransitionButton.h"
#include "game/levels/LevelSignals.h"
#include "game/scene_bridges/InputTags.h"
#include "game/scene_bridges/SceneView.h"
#include "game/screens/ScreenComponents.h"
#include "tests/support/TempDir.h"

namespace Modules::Autoplay {
namespace {

using namespace Engine::Ecs;

// A player who has answered the privacy card before and is on `level`.
Engine::ProgramOptions Returning(const Tests::TempDir& dir, int level, int64_t frames) {
  // The run gets this same folder as its DataDir, so the values written here are the ones the
  // program finds in its store when it starts.
  std::filesystem::create_directories(dir.Path() / "data");
  auto store = Engine::PrefsStore::Open(dir.Path() / "data" / "prefs.db");
  store->SetInt("ls_current_level", level);
  store->SetInt(Engine::Sdk::PrivacyConsent::PrefsKey, 1);
  // The values must be on disk before the application opens the file. EXPECT is used because
  // ASSERT returns without a value, which a function with a result cannot do.
  EXPECT_TRUE(store->Flush());
  Engine::ProgramOptions options;
  options.Headless = true;
  // The count is an upper limit. A script that is done earlier calls RequestQuit, and one that
  // gets stuck ends here and fails the checks after the run.
  options.Frames = frames;
  options.Seed = 5;
  options.DataDir = dir.Path() / "data";
  options.ContentDir = RM_SOURCE_CONTENT_DIR;
  return options;
}

// Returns the IDs of the active screens on one layer. Comparing the result with a one-element list
// therefore also proves that no other screen shows on that layer.
std::vector<int> Shown(World& world, int layer) {
  std::vector<int> ids;
  auto& screens = world.GetFilter<Inc<UICoreECS::UIScreen>>();
  for (int i : screens.Iterate())
    if (screens.Get1(i).Layer == layer && screens.Get1(i).Active) ids.push_back(screens.Get1(i).ID);
  return ids;
}

bool LevelReady(World& world) { return world.GetFilter<Inc<LevelSpawner::LevelEntityTag>>().Count() > 0; }

// The level's root object, to tell a reloaded level from the one before.
Engine::ObjectHandle LevelRoot(World& world) {
  // Get2 reads the second type of the filter, the SceneView. Without a level the result is a
  // default handle, so callers check LevelReady first.
  auto& levels = world.GetFilter<Inc<LevelSpawner::LevelEntityTag, ViewHub::SceneView>>();
  return levels.Count() > 0 ? levels.Get2(0).SceneObject : Engine::ObjectHandle();
}

// The tests pass this event straight to Input::HandleEvent, so it does not go through SDL's queue.
// A key counts as held from its down event until the matching up event.
SDL_Event Key(SDL_Scancode code, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = code;
  return e;
}

// The centre of the shown button named `name` whose component is T, if it shows.
template <class T>
std::optional<Engine::Vec2> ButtonAt(Engine::Application& app, const std::string& name) {
  for (T* button : app.Scenes().GetScene().FindComponents<T>()) {
    // The search can also return components that are switched off, and several buttons share a
    // component type, so both the active state and the object's name decide.
    if (!button->IsActiveAndEnabled() || button->Object().Name() != name) continue;
    // The word "template" is required because the type of button depends on T; without it the
    // compiler reads the "<" as a comparison.
    return button->Object().template GetComponent<Engine::Ui::RectTransform>()->ScreenRect().Center();
  }
  return std::nullopt;
}

// A finger's click: down in one frame, up in the next (buttons click on release).
struct Clicker {
  // True from Start until the next Finish, while the finger is down.
  bool Pending = false;
  void Start(Engine::Input& input, Engine::Vec2 at) {
    // The move comes first so that the pointer is already over the button when the press arrives.
    input.Apply(Engine::PointerAction::Move, at);
    input.Apply(Engine::PointerAction::Down, at);
    Pending = true;
  }
  // True when it finished a click in this frame.
  bool Finish(Engine::Input& input) {
    // Drivers call Finish before their phase logic, so a click started in one frame is released in
    // the next and never in the same one.
    if (!Pending) return false;
    input.Apply(Engine::PointerAction::Up, input.PointerPosition());
    Pending = false;
    return true;
  }
};

TEST(PlayerControls, AKeyPressStartsTheRaceAndTheKeysSteerTheRunner) {
  // Scenes name their components by type, so the types have to be registered before the run loads
  // any content.
  Modules::RegisterGameTypes();
  // Level 0 starts with a drag over the tutorial screen, later levels with a press on tap to start.
  for (const int level : {0, 1}) {
    SCOPED_TRACE("level counter " + std::to_string(level));
    Tests::TempDir dir;
    // Nothing in this test asks to quit, so the run uses up its 400 frames and the recorded values
    // are judged afterwards.
    Engine::Application app(Returning(dir, level, 400));
    std::vector<int> startScreen;
    // A pressedAt of -1 means that the key has not been pressed. It limits the press to one and
    // shows after the run whether the start screen ever came up.
    int pressedAt = -1, playFrames = 0;
    Engine::Vec3 atPress{0.0f}, afterRun{0.0f};
    std::vector<int> hud;
    app.SetStartHook([&](Engine::Application& a) {
      a.SetPointerDriver([&](Engine::Input& input) {
        // The world is looked up in every call because the first frames may have none, and a scene
        // change can replace it.
        World* world = RaceView::FindWorld(a.Scenes().GetScene());
        if (world == nullptr || !LevelReady(*world)) return;
        RaceView race(*world);
        // The press waits for the state, the screen and the runner together: the screen proves the
        // game is ready for input, and the runner gives the position to measure from.
        if (pressedAt < 0 && race.State() == RaceState::NextLevel && !Shown(*world, 0).empty() && race.Player()) {
          startScreen = Shown(*world, 0);
          atPress = race.Player()->Position;
          input.HandleEvent(Key(SDL_SCANCODE_D, true));
          pressedAt = static_cast<int>(a.FramesRun());
        }
        // The && skips the increment outside GamePlay, so only racing frames are counted. The
        // block runs once, on the 40th, while the counter goes on rising, which is why the check
        // below is "at least 40".
        if (race.State() == RaceState::GamePlay && ++playFrames == 40) {
          afterRun = race.Player()->Position;
          hud = Shown(*world, 1);
          input.HandleEvent(Key(SDL_SCANCODE_D, false));
        }
      });
    });
    // The capture starts after the application is built, so the error count covers the run and not
    // the construction.
    Engine::Log::ScopedCapture log;
    ASSERT_EQ(app.Run(), 0);

    EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0u);
    ASSERT_GE(pressedAt, 0) << "the start screen came up";
    // Comparing the whole list checks that exactly one screen is up on layer 0: number 5 for level
    // counter 0 and number 0 for counter 1.
    EXPECT_EQ(startScreen, std::vector<int>{level == 0 ? 5 : 0});
    ASSERT_GE(playFrames, 40) << "the key started the race";
    EXPECT_EQ(hud, std::vector<int>{0}) << "the race HUD shows";
    const Engine::Vec3 run = afterRun - atPress;
    EXPECT_GT(run.x, 1.0f) << "D runs to the right of the screen: world +x";
    // The direction may drift by less than half the distance run: with 4 units along x, z has to
    // stay within 2 units either way.
    EXPECT_LT(std::abs(run.z), run.x * 0.5f);
  }
}

TEST(PlayerControls, ThePauseCardFreezesTheRaceUntilItResumes) {
  Modules::RegisterGameTypes();
  Tests::TempDir dir;
  Engine::Application app(Returning(dir, 1, 900));
  // The phases run strictly in this order, and next() is the only way from one to another. A step
  // that does not happen leaves the phase where it is, which the last check of the test reports.
  enum Phase { Start, Play, PauseByHud, Paused1, Resumed1, Paused2, Resumed2, Done } phase = Start;
  // Counted up before the switch and set to 0 by next(), so the first call in a new phase sees 1.
  int inPhase = 0;
  Clicker click;
  struct Sample {
    double Time;
    Engine::Vec3 Player;
    int Holds;  // the race's hold signals: a held key or finger it sees
  };
  std::vector<Sample> paused1, paused2, resumed;
  std::vector<int> cardShown, afterResume;
  // The value -1 is no scale the test expects, so a measurement that was never taken cannot pass
  // for 0 or 1.
  double scaleWhilePaused = -1.0, scaleAfterResume = -1.0;
  app.SetStartHook([&](Engine::Application& a) {
    a.SetPointerDriver([&](Engine::Input& input) {
      World* world = RaceView::FindWorld(a.Scenes().GetScene());
      if (world == nullptr || !LevelReady(*world)) return;
      RaceView race(*world);
      // This must run in every frame, whatever the phase, or a started click would never be
      // released. The result is true only in the frame of the release.
      const bool clicked = click.Finish(input);
      ++inPhase;
      auto next = [&](Phase p) {
        phase = p;
        inPhase = 0;
      };
      // Taken before the phase sends its own input, so a sample shows what the earlier frames led
      // to. Without a runner the position is zero.
      const Sample now{a.GetClock().Time(), race.Player() ? race.Player()->Position : Engine::Vec3(0.0f),
                       world->GetFilter<Inc<UserInput::OnScreenHold>>().Count()};
      switch (phase) {
        case Start:  // a tap of a key on tap to start
          if (race.State() != RaceState::NextLevel || Shown(*world, 0) != std::vector<int>{0}) return;
          // Down and up go in during the same frame. The press must still start the race, and no
          // key stays held into it.
          input.HandleEvent(Key(SDL_SCANCODE_UP, true));
          input.HandleEvent(Key(SDL_SCANCODE_UP, false));
          next(Play);
          return;
        case Play:
          // The count starts at the key tap, so the 60 frames include those spent waiting for
          // GamePlay.
          if (race.State() != RaceState::GamePlay || inPhase < 60) return;
          // If the button does not show, no click starts, and the next phase waits for a release
          // that never comes until the frame limit ends the run.
          if (auto at = ButtonAt<Rungmark::PauseButton>(a, "PauseButton")) click.Start(input, *at);
          next(PauseByHud);
          return;
        case PauseByHud:
          if (!clicked) return;
          next(Paused1);
          return;
        case Paused1:  // the card shows; keys and drags do not reach the race
          // The first frame is skipped so that the pause can take effect before anything is
          // measured.
          if (inPhase == 2) {
            cardShown = Shown(*world, 0);
            scaleWhilePaused = a.GetClock().TimeScale();
            input.HandleEvent(Key(SDL_SCANCODE_RIGHT, true));
          }
          // Frames 2 to 60 are kept, which gives the 59 samples asserted after the run.
          if (inPhase >= 2) paused1.push_back(now);
          // The steering key is let go before Escape, so the race does not resume with a key still
          // held.
          if (inPhase == 60) {
            input.HandleEvent(Key(SDL_SCANCODE_RIGHT, false));
            input.HandleEvent(Key(SDL_SCANCODE_ESCAPE, true));
            next(Resumed1);
          }
          return;
        case Resumed1:
          if (inPhase == 2) {
            afterResume = Shown(*world, 0);
            scaleAfterResume = a.GetClock().TimeScale();
          }
          // Frames 1 to 30 are recorded, so the first and last samples lie 29 frames apart. The
          // required 0.4 seconds then means an average of about 0.014 seconds of game time a
          // frame.
          resumed.push_back(now);
          if (inPhase == 30) {
            input.HandleEvent(Key(SDL_SCANCODE_ESCAPE, true));
            next(Paused2);
          }
          return;
        case Paused2:  // paused by Escape, resumed by the card's button
          if (inPhase >= 2) paused2.push_back(now);
          if (inPhase == 30) {
            // The card's button has the same component type as the one on the HUD, so only the
            // name tells them apart.
            if (auto at = ButtonAt<Rungmark::PauseButton>(a, "Resume")) click.Start(input, *at);
            next(Resumed2);
          }
          return;
        case Resumed2:
          // The release goes in during frame 1 of this phase, and the result is looked at in frame
          // 3 only. A card that is still open then leaves the phase short of Done.
          if (inPhase == 3 && Shown(*world, 0).empty() && a.GetClock().TimeScale() == 1.0) next(Done);
          return;
        case Done:
          a.RequestQuit(0);
          return;
      }
    });
  });
  Engine::Log::ScopedCapture log;
  ASSERT_EQ(app.Run(), 0);

  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0u);
  EXPECT_EQ(cardShown, std::vector<int>{7}) << "the HUD's pause button shows the pause card";
  EXPECT_EQ(scaleWhilePaused, 0.0);
  // The exact counts come first because the loop below would pass without checking anything if a
  // list were empty.
  ASSERT_EQ(paused1.size(), 59u);
  ASSERT_EQ(paused2.size(), 29u);
  for (const auto* samples : {&paused1, &paused2}) {
    for (const Sample& s : *samples) {
      // Exact equality is right here: a stopped clock has to return the very same number. Each
      // pause is compared with its own first sample.
      EXPECT_EQ(s.Time, samples->front().Time) << "game time stands still";
      EXPECT_EQ(s.Player, samples->front().Player) << "the runner does not move, whatever the keys do";
      EXPECT_EQ(s.Holds, 0) << "the race takes no input";
    }
  }
  EXPECT_TRUE(afterResume.empty()) << "Escape closes the card";
  EXPECT_EQ(scaleAfterResume, 1.0);
  ASSERT_FALSE(resumed.empty());
  EXPECT_GT(resumed.back().Time, resumed.front().Time + 0.4) << "the race goes on after Escape";
  EXPECT_NE(resumed.back().Player, resumed.front().Player);
  EXPECT_EQ(phase, Done) << "the card's resume button resumed the race";
}

TEST(PlayerControls, RestartOnThePauseCardLoadsTheLevelAgainThroughTheGameFlow) {
  Modules::RegisterGameTypes();
  Tests::TempDir dir;
  Engine::Application app(Returning(dir, 1, 900));
  enum Phase { Start, Play, Paused, Restarting, Done } phase = Start;
  int inPhase = 0;
  Clicker click;
  Engine::ObjectHandle firstLevel;
  std::vector<RaceState> statesAfterClick;
  bool restartClicked = false;
  bool reloaded = false;
  double scaleAfter = -1.0;
  app.SetStartHook([&](Engine::Application& a) {
    a.SetPointerDriver([&](Engine::Input& input) {
      World* world = RaceView::FindWorld(a.Scenes().GetScene());
      // LevelReady is not asked here, because the frames between the old level and the new one
      // must still reach the switch and have their state recorded.
      if (world == nullptr) return;
      RaceView race(*world);
      const bool clicked = click.Finish(input);
      ++inPhase;
      auto next = [&](Phase p) {
        phase = p;
        inPhase = 0;
      };
      switch (phase) {
        case Start:
          if (!LevelReady(*world) || Shown(*world, 0) != std::vector<int>{0}) return;
          // Kept so that the reload can be proved by a different root object; the screen alone
          // would look the same for the old level.
          firstLevel = LevelRoot(*world);
          input.HandleEvent(Key(SDL_SCANCODE_W, true));
          next(Play);
          return;
        case Play:
          if (race.State() != RaceState::GamePlay || inPhase < 45) return;
          input.HandleEvent(Key(SDL_SCANCODE_W, false));
          input.HandleEvent(Key(SDL_SCANCODE_AC_BACK, true));  // the phone's back button
          next(Paused);
          return;
        case Paused:
          // Acts only in the third frame of the phase, which gives the card two frames to come up.
          if (inPhase != 3) return;
          if (auto at = ButtonAt<Rungmark::StateTransitionButton>(a, "Restart")) click.Start(input, *at);
          next(Restarting);
          return;
        case Restarting:
          // The click itself lands after this call, when the frame dispatches the pointer.
          if (restartClicked) statesAfterClick.push_back(race.State());
          restartClicked = restartClicked || clicked;
          // All three are needed: a level exists, its root is not the old one, and tap to start is
          // the only screen on layer 0.
          if (LevelReady(*world) && LevelRoot(*world) != firstLevel && Shown(*world, 0) == std::vector<int>{0}) {
            reloaded = true;
            scaleAfter = a.GetClock().TimeScale();
            next(Done);
          }
          return;
        case Done:
          a.RequestQuit(0);
          return;
      }
    });
  });
  Engine::Log::ScopedCapture log;
  ASSERT_EQ(app.Run(), 0);

  EXPECT_EQ(log->Count(Engine::LogLevel::Error), 0u);
  ASSERT_FALSE(statesAfterClick.empty()) << "the restart button was on the card";
  EXPECT_EQ(statesAfterClick.front(), RaceState::NextLevel) << "restart turns into the next-level state at once";
  EXPECT_TRUE(reloaded) << "the same level is loaded anew and tap to start comes up";
  EXPECT_EQ(scaleAfter, 1.0) << "the pause ended with the race";
  // The file is opened anew, so the check reads the stored value and not what the application
  // holds in memory.
  EXPECT_EQ(Engine::PrefsStore::Open(dir.Path() / "data" / "prefs.db")->GetInt("ls_current_level"), 1)
      << "a restart does not advance the level";
}

TEST(PlayerControls, ClosingTheWindowQuitsCleanlyWithTheStoreWritten) {
  // This run opens a window, and the offscreen driver lets it do so without a display. It has to
  // be set before the application starts SDL; the final 0 keeps a driver that the environment
  // already names.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Modules::RegisterGameTypes();
  Tests::TempDir dir;
  Engine::ProgramOptions options = Returning(dir, 1, 600);
  options.Headless = false;
  Engine::Application app(std::move(options));
  app.SetStartHook([&](Engine::Application& a) {
    a.SetPointerDriver([&](Engine::Input&) {
      if (a.FramesRun() == 3) {
        // Written as a game write would be, and not flushed: closing must not lose it.
        Engine::Prefs::Store().SetInt("controls_probe", 42);
        Engine::Prefs::Store().SetString("controls_note", "kept");
      }
      // The close follows one frame after the writes, so the values are already in the store when
      // the program begins to stop.
      if (a.FramesRun() != 4) return;
      // The test does not know the window's ID, so it tries 1 to 63 and sends a close to each
      // window it finds.
      for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_GetWindowFromID(id) == nullptr) continue;
        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = id;
        // SDL copies the event into its queue, so the local variable may go out of scope at once.
        SDL_PushEvent(&close);
      }
    });
  });
  Engine::Log::ScopedCapture log;
  ASSERT_EQ(app.Run(), 0);

  // The close is pushed while the count is 4, during the fifth frame. The sixth frame reads it and
  // is still completed, which makes 6.
  EXPECT_EQ(app.FramesRun(), 6) << "the frame that saw the close was the last";
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Info, "stopped after 6 frames"));
  // The application object still exists here, so the values must have reached the file by the time
  // Run returned, not in a destructor.
  auto store = Engine::PrefsStore::Open(dir.Path() / "data" / "prefs.db");
  EXPECT_EQ(store->GetInt("controls_probe"), 42);
  EXPECT_EQ(store->GetString("controls_note"), "kept");
  EXPECT_EQ(store->GetInt("ls_current_level"), 1);
}

}  // namespace
}  // namespace Modules::Autoplay
