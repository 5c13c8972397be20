#include <gtest/gtest.h>

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"
#include "game/game_flow/GameStates.h"
#include "game/game_flow/StateCleanupSystem.h"

namespace Modules::EventGroup {
namespace {

using namespace Engine::Ecs;

// Counts how often a handler-like system sees the entry into T (once per frame
// with a non-empty filter, whatever the number of entities).
template <class T>
class EntryProbe final : public IRunSystem {
 public:
  void Run() override {
    if (_entered->Count() > 0) ++Entries;
  }
  int Entries = 0;

 private:
  InjectFilter<Inc<T, StateEnter>> _entered{this, "_entered"};
};

class StateFlow : public ::testing::Test {
 protected:
  StateFlow() : root(world) {
    root.Add<StateCleanupSystem>();
    next = &root.Add<EntryProbe<NextLevelState>>();
    play = &root.Add<EntryProbe<GamePlayState>>();
    root.OneFrame<StateEnter>();
    root.Init();
  }
  int States() { return world.GetFilter<Inc<GameState>>().Count(); }
  template <class T>
  int Of() {
    return world.GetFilter<Inc<T, GameState>>().Count();
  }

  World world;
  SystemGroup root;
  EntryProbe<NextLevelState>* next = nullptr;
  EntryProbe<GamePlayState>* play = nullptr;
};

TEST_F(StateFlow, ANewStateReplacesTheOldOneAndIsEnteredOnce) {
  StateFactory::CreateState<NextLevelState>(world);  // before the first frame, as GameInit does
  root.Run();
  EXPECT_EQ(next->Entries, 1);
  EXPECT_EQ(States(), 1);
  root.Run();
  EXPECT_EQ(next->Entries, 1) << "StateEnter lasts one frame";
  EXPECT_EQ(Of<NextLevelState>(), 1) << "the state stays current";

  Entity play1 = StateFactory::CreateState<GamePlayState>(world);  // a button between frames
  EXPECT_TRUE(play1.Has<StateEnter>());
  root.Run();
  EXPECT_EQ(play->Entries, 1);
  EXPECT_EQ(Of<NextLevelState>(), 0);
  EXPECT_EQ(Of<GamePlayState>(), 1);
  EXPECT_FALSE(play1.Has<StateEnter>());
}

TEST_F(StateFlow, TwoStatesCreatedTogetherAreBothKeptAndEnteredOnce) {
  StateFactory::CreateState<NextLevelState>(world);
  root.Run();
  StateFactory::CreateState<GamePlayState>(world);
  StateFactory::CreateState<GamePlayState>(world);  // pressed twice between two frames
  root.Run();
  EXPECT_EQ(play->Entries, 1);
  EXPECT_EQ(Of<GamePlayState>(), 2);
  EXPECT_EQ(States(), 2);

  StateFactory::CreateState<NextLevelState>(world);
  root.Run();
  EXPECT_EQ(States(), 1) << "the next entry removes both";
  EXPECT_EQ(next->Entries, 2);
}

TEST_F(StateFlow, CleanupDoesNothingWithoutAnEntry) {
  StateFactory::CreateState<NextLevelState>(world);
  root.Run();
  Entity stray = world.NewEntity();
  stray.Get<GameState>();
  stray.Get<GamePlayState>();  // a state without StateEnter, as after its first frame
  root.Run();
  EXPECT_EQ(States(), 2) << "no entry this frame, so nothing is cleaned";
}

}  // namespace
}  // namespace Modules::EventGroup
