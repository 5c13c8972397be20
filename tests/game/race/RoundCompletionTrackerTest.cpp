#include "game/race/RoundCompletionTracker.h"

#include <gtest/gtest.h>

#include "game/race/EndGameStateProcessing.h"
#include "tests/game/race/RaceCoreRig.h"

namespace {

using Tests::RaceCoreRig;
namespace Flow = Modules::EventGroup;

struct RoundRig : RaceCoreRig {
  RoundRig() {
    stairsConfig.MaxPlanks = 3;
    finish.StairsRisingTime = 0.5f;
    finish.FinishMoveTime = 0.25f;
    finish.CelebrationTime = 0.25f;
    finish.RotateTime = 5.0f;  // not part of the wait
    Add<RoundCompletionTracker>(stairsConfig);
    Add<EndGameStateProcessing>(finish);
    Init();
  }
  int Count(auto filterTag) {
    using T = decltype(filterTag);
    return World.GetFilter<Engine::Ecs::Inc<T>, Engine::Ecs::Exc<>>().Count();
  }
  // What the state cleanup does between frames: only the newest state stays, and
  // StateEnter lives one frame.
  void SettleStates() {
    auto& states = World.GetFilter<Engine::Ecs::Inc<Flow::GameState>, Engine::Ecs::Exc<>>();
    auto& entered = World.GetFilter<Engine::Ecs::Inc<Flow::StateEnter>, Engine::Ecs::Exc<>>();
    if (!entered.IsEmpty()) {
      Engine::Ecs::Entity newest = entered.GetEntity(entered.Count() - 1);
      for (int i : states.Iterate()) {
        if (states.GetEntity(i) != newest) states.GetEntity(i).Destroy();
      }
      for (int i : entered.Iterate()) entered.GetEntity(i).Del<Flow::StateEnter>();
    }
  }
  void AddStairs(int id, int planks) {
    Stairs& s = World.NewEntity().Get<Stairs>();
    s.Id = id;
    s.Planks = planks;
  }
  int FirstWinner() { return World.GetFilter<Engine::Ecs::Inc<WinInfo>, Engine::Ecs::Exc<>>().Get1(0).WinPlayerId; }
  void Step() {
    Frame();
    SettleStates();
  }
  StairsConfig stairsConfig;
  FinishConfig finish;
};

TEST(RoundCompletionTracker, WinnerIsPublishedForOneFrameButNotInTheFrameAStateBegan) {
  RoundRig rig;
  rig.AddStairs(2, 3);
  rig.EnterState<Flow::GamePlayState>();  // entered this frame: wait
  rig.Frame();
  EXPECT_EQ(rig.Count(WinInfo{}), 0);
  rig.SettleStates();

  rig.Frame();
  ASSERT_EQ(rig.Count(WinInfo{}), 1);
  EXPECT_EQ(rig.FirstWinner(), 2);
  EXPECT_EQ(rig.Count(Flow::EndGameState{}), 1);
  rig.SettleStates();
  rig.Frame();
  EXPECT_EQ(rig.Count(WinInfo{}), 0);  // gone at the start of the next run, and play is over
}

TEST(RoundCompletionTracker, ResultFollowsTheFinishTimesAndTheWinner) {
  struct Case {
    int winner;
    int playerSteps;
    bool completed;
  };
  for (const Case& c : {Case{0, 3, true}, Case{1, 2, false}}) {
    RoundRig rig;
    rig.AddStairs(0, c.playerSteps);
    if (c.winner != 0) rig.AddStairs(c.winner, 3);
    rig.EnterState<Flow::GamePlayState>();
    rig.SettleStates();
    rig.Step();
    ASSERT_EQ(rig.Count(Flow::EndGameState{}), 1);
    // The end of game began in that frame and its clock started there: the result
    // comes after rising + walk + celebration = 1 s of frames.
    int frames = 1;
    while (rig.Count(Flow::RoundCompletedState{}) + rig.Count(Flow::RoundFailedState{}) == 0 && frames < 300) {
      rig.Step();
      ++frames;
    }
    EXPECT_NEAR(frames * RaceCoreRig::Dt, 1.0f, 1.5f * RaceCoreRig::Dt) << c.winner;
    EXPECT_EQ(rig.Count(Flow::RoundCompletedState{}), c.completed ? 1 : 0) << c.winner;
    EXPECT_EQ(rig.Count(Flow::RoundFailedState{}), c.completed ? 0 : 1) << c.winner;
  }
}

}  // namespace
