// The state-entry handlers in their place after the state cleanup, on a real
// store: which screens each entry asks for, the level load, the reward and the
// level counter.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/core/PrefsStore.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "game/currency/WalletsFacade.h"
#include "game/game_flow/GameStates.h"
#include "game/game_flow/OnEndGameStateEnter.h"
#include "game/game_flow/OnGamePlayStateEnter.h"
#include "game/game_flow/OnNextLevelEnter.h"
#include "game/game_flow/OnRestartRoundEnter.h"
#include "game/game_flow/OnRoundCompletedEnter.h"
#include "game/game_flow/OnRoundFailedEnter.h"
#include "game/game_flow/StateCleanupSystem.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/levels/LevelSignals.h"
#include "game/screens/ScreenComponents.h"
#include "tests/support/TempDir.h"

namespace Modules::Rungmark::EventHandlers {
namespace {

using namespace Engine::Ecs;
using namespace Modules::EventGroup;
using Modules::LevelSpawner::LevelSpawnedSignal;
using Modules::LevelSpawner::SpawnLevelSignal;
using Screen = std::pair<int, int>;  // (layer, id)

// Stands in for the screen switcher and the level loader: records what the
// handlers asked for this frame and consumes it.
class Recorder final : public IRunSystem {
 public:
  // Runs after the handlers in the group, so it sees their requests in the frame they are made.
  // The fields are overwritten on each run and describe the latest frame only.
  void Run() override {
    Screens.clear();
    for (int i : _requests->Iterate()) {
      Screens.emplace_back(_requests->Get1(i).Layer, _requests->Get1(i).ID);
      // Without this the request would still be there next frame and be recorded again; the load
      // signals are destroyed below for the same reason.
      _requests->GetEntity(i).Destroy();
    }
    Loads = _loads->Count();
    for (int i : _loads->Iterate()) _loads->GetEntity(i).Destroy();
    // Only counted, because the fixture registers UIUpdate as one-frame, after this system. The
    // states are left alone too, as clearing old ones is the cleanup system's job.
    Refreshes = _refresh->Count();
    NextLevelStates = _nextLevel->Count();
    States = _states->Count();
  }
  std::vector<Screen> Screens;
  int Loads = 0;
  int Refreshes = 0;
  int NextLevelStates = 0;
  int States = 0;

 private:
  InjectFilter<Inc<UICoreECS::ShowScreenTag>> _requests{this, "_requests"};
  InjectFilter<Inc<SpawnLevelSignal>> _loads{this, "_loads"};
  InjectFilter<Inc<UICoreECS::UIUpdate>> _refresh{this, "_refresh"};
  InjectFilter<Inc<NextLevelState>> _nextLevel{this, "_nextLevel"};
  InjectFilter<Inc<GameState>> _states{this, "_states"};
};

// Runs the real handlers between the state cleanup and the Recorder. Member order matters: root is
// built on world, so world comes first and outlives it.
class Handlers : public ::testing::Test {
 public:  // the cases below take member pointers to Enter<...>
  void SetUp() override {
    // The store is installed first, so that the progress and the wallets work on this test's own
    // file.
    Open();
    progress = std::make_shared<LevelSpawner::LevelProgressionInfo>();
    progress->Load();
    wallets = std::make_shared<Currency::WalletsFacade>(3, world);
    root.AddService<LevelSpawner::LevelProgressionInfo>(progress);
    root.AddService<Currency::WalletsFacade>(wallets);
    // The cleanup goes first, and restart before next level: a restart turns into a next-level
    // entry that the later handler must still meet in the same run.
    root.Add<StateCleanupSystem>();
    root.Add<OnRestartRoundEnter>();
    root.Add<OnNextLevelEnter>();
    root.Add<OnGamePlayStateEnter>();
    root.Add<OnEndGameStateEnter>();
    root.Add<OnRoundCompletedEnter>();
    root.Add<OnRoundFailedEnter>();
    // The group owns the system; this pointer is only for reading the results.
    recorder = &root.Add<Recorder>();
    // Registered last, so the handlers and the Recorder all see StateEnter before it is removed.
    // That removal makes a handler act once per entry.
    root.OneFrame<StateEnter>();
    root.OneFrame<UICoreECS::UIUpdate>();
    root.OneFrame<Currency::CurrencyChangedSignal>();
    root.Init();
  }
  // Swapping in a memory store lets go of the file before the temporary directory is destroyed
  // with the fixture.
  void TearDown() override { Engine::Prefs::Install(Engine::PrefsStore::InMemory()); }
  void Open() { Engine::Prefs::Install(Engine::PrefsStore::Open(dir / "prefs.db")); }
  void LevelLoaded() { world.NewEntity().Get<LevelSpawnedSignal>(); }
  // The loader's announcement lasts one frame.
  void Frame() {
    // The signal is removed after the run, so the systems see it in exactly one frame.
    root.Run();
    world.RemoveAll<LevelSpawnedSignal>();
  }
  template <class T>
  void Enter() {
    StateFactory::CreateState<T>(world);
    Frame();
  }

  Tests::TempDir dir;
  World world;
  SystemGroup root{world, "RungmarkGame"};
  std::shared_ptr<LevelSpawner::LevelProgressionInfo> progress;
  std::shared_ptr<Currency::WalletsFacade> wallets;
  Recorder* recorder = nullptr;
};

TEST_F(Handlers, TapToStartWaitsForTheLevelAndTheTutorialIsForLevelZero) {
  Enter<NextLevelState>();
  EXPECT_EQ(recorder->Loads, 1);
  EXPECT_EQ(recorder->Screens, (std::vector<Screen>{{0, -100}})) << "only the main layer is cleared at the entry";
  EXPECT_EQ(recorder->Refreshes, 1);

  Frame();
  // Still waiting: no LevelSpawnedSignal has arrived, so no screen is asked for.
  EXPECT_TRUE(recorder->Screens.empty());
  LevelLoaded();
  Frame();
  // Level 0 gets screen 5 on the main layer, while level 3 further down gets screen 0. In both
  // cases id -100 clears layer 1.
  EXPECT_EQ(recorder->Screens, (std::vector<Screen>{{0, 5}, {1, -100}}));

  progress->CurrentLevel = 3;
  Enter<NextLevelState>();
  LevelLoaded();
  Frame();
  EXPECT_EQ(recorder->Screens, (std::vector<Screen>{{0, 0}, {1, -100}}));
}

TEST_F(Handlers, AFinishedLoadOutsideNextLevelStateShowsNothing) {
  for (auto enter :
       {&Handlers::Enter<GamePlayState>, &Handlers::Enter<EndGameState>, &Handlers::Enter<RoundFailedState>}) {
    (this->*enter)();
    // Enter has already run a frame, so the screens of the entry itself are recorded and gone
    // before the signal comes.
    LevelLoaded();
    Frame();
    EXPECT_TRUE(recorder->Screens.empty());
  }
}

TEST_F(Handlers, EachEntryAsksForItsScreens) {
  struct Case {
    void (Handlers::*Enter)();
    std::vector<Screen> Screens;
  };
  // The order inside each list counts: entering play asks for screen 0 on layer 1 before clearing
  // layer 0.
  const Case cases[] = {
      {&Handlers::Enter<GamePlayState>, {{1, 0}, {0, -100}}},
      {&Handlers::Enter<EndGameState>, {{0, 4}}},
      {&Handlers::Enter<RoundFailedState>, {{0, 3}}},
      {&Handlers::Enter<RoundCompletedState>, {{0, 2}}},
  };
  for (const Case& c : cases) {
    (this->*c.Enter)();
    EXPECT_EQ(recorder->Screens, c.Screens);
    Frame();
    EXPECT_TRUE(recorder->Screens.empty()) << "a handler acts once per entry";
  }
}

TEST_F(Handlers, RestartIsANextLevelEntryInTheSameFrame) {
  Enter<RoundFailedState>();
  // Pressed twice between two frames: still one reaction.
  StateFactory::CreateState<RestartRoundState>(world);
  // The store now holds the failed round's state and two restarts. After one frame a single state
  // is left, and it is a NextLevelState.
  StateFactory::CreateState<RestartRoundState>(world);
  Frame();
  EXPECT_EQ(recorder->States, 1);
  EXPECT_EQ(recorder->NextLevelStates, 1);
  EXPECT_EQ(recorder->Loads, 1) << "the load starts in the restart's frame";
  EXPECT_EQ(progress->CurrentLevel, 0) << "the same level again";
  Frame();
  EXPECT_EQ(recorder->States, 1);
  EXPECT_EQ(recorder->Loads, 0);
}

TEST_F(Handlers, AWinPaysTheRewardAndSavesTheCounterAtOnce) {
  wallets->Player().SetAmount(10);
  // The win adds the reward to the player's wallet, 10 + 15 = 25, and leaves the reward wallet at
  // 15.
  wallets->AddRoundReward(15);
  Enter<RoundCompletedState>();
  EXPECT_EQ(wallets->Player().Amount(), 25);
  EXPECT_EQ(wallets->RoundReward().Amount(), 15) << "cleared only at the next level";
  EXPECT_EQ(progress->CurrentLevel, 1);
  Open();  // what a restart of the application would read
  // The fallback of -1 tells a key that was never saved from a saved 0.
  EXPECT_EQ(Engine::Prefs::Store().GetInt("ls_current_level", -1), 1);
  EXPECT_EQ(Engine::Prefs::Store().GetInt("c_wallet_0", -1), 25);

  // Entering the next level clears the reward without paying it again, so the player stays at 25
  // rather than 40, and the counter does not move.
  Enter<NextLevelState>();
  EXPECT_EQ(wallets->RoundReward().Amount(), 0);
  EXPECT_EQ(wallets->Player().Amount(), 25);
  EXPECT_EQ(progress->CurrentLevel, 1);
}

TEST_F(Handlers, AWinAtTheLastCounterKeepsItInsteadOfWrapping) {
  progress->CurrentLevel = LevelSpawner::LevelProgressionInfo::MaxLevel;
  Enter<RoundCompletedState>();
  EXPECT_EQ(progress->CurrentLevel, LevelSpawner::LevelProgressionInfo::MaxLevel);
  Open();
  // The test set the counter only in memory, so finding it in the reopened file shows that a win
  // saves it even when it cannot rise.
  EXPECT_EQ(Engine::Prefs::Store().GetInt("ls_current_level", -1), LevelSpawner::LevelProgressionInfo::MaxLevel);
}

}  // namespace
}  // namespace Modules::Rungmark::EventHandlers
