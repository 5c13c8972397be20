/*
 * Checks where the camera's focus point stands and which follow offset the cameras use as a race
 * moves from state to state. The fixture places a player and a rival, and a test adds cameras
 * before Start initialises the system. After that it changes the state, runs the group and
 * compares the focus with a runner's position. The focus stays on the player until a rival wins,
 * and then it follows that rival.
 */
#include <gtest/gtest.h>

#include "engine/vcam/VirtualCamera.h"
#include "game/race/CameraFocusSystem.h"
#include "tests/game/race/RaceAiTestRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

class Focus : public ::testing::Test {
 protected:
  Focus() {
    // The two offsets differ from each other, so a camera's FollowOffset tells which framing was
    // applied.
    config.GameplayFollowOffset = {0.0f, 12.0f, -9.0f};
    config.EndgameFollowOffset = {0.0f, 5.0f, 7.0f};
    player = rig.AddCharacter("Player", {1.0f, 0.0f, 2.0f}, 0, false);
    // The 3 is the id that EndWithWinner passes to name this runner as the winner.
    rival = rig.AddCharacter("Rival", {-5.0f, 0.0f, -2.0f}, 3, true);
  }
  Engine::VirtualCamera& AddCamera(int id) {
    auto& camera = rig.Scene.Objects.CreateObject("Vcam").AddComponent<Engine::VirtualCamera>();
    Modules::CameraUtils::VirtualCamera& entry = rig.World.NewEntity().Get<Modules::CameraUtils::VirtualCamera>();
    entry.id = id;
    entry.Camera = &camera;
    return camera;
  }
  void Start() {
    rig.Add<CameraFocusSystem>(config, &rig.Scene.Objects);
    rig.Init();
  }
  Vec3 FocusPoint() {
    auto& focus = rig.World.GetFilter<Engine::Ecs::Inc<CameraFocus>>();
    // Also guards the Get1(0) below, which needs an entry to read.
    EXPECT_EQ(focus.Count(), 1);
    return focus.Get1(0).Transform->GetTransform().Position();
  }
  void EndWithWinner(int id) {
    rig.EnterState<Modules::EventGroup::EndGameState>();
    rig.World.NewEntity().Get<WinInfo>().WinPlayerId = id;
    rig.Group->Run();
    // The result exists for a single run, so on later runs the system has to remember who won.
    rig.World.RemoveAll<WinInfo>();
  }

  CameraFocusConfig config;
  RaceAiRig rig;
  RaceAiRig::Runner player;
  RaceAiRig::Runner rival;
};

TEST_F(Focus, ARivalsWinMovesTheFocusAndTheFraming) {
  Engine::VirtualCamera& first = AddCamera(0);
  Engine::VirtualCamera& last = AddCamera(1);
  // Copied before Start, so a change made by the system's own set-up would be noticed too.
  const Vec3 authored = last.FollowOffset;
  Start();
  // The cameras are given their target during Init, before the first Run.
  ASSERT_TRUE(first.Follow.IsAlive());
  EXPECT_EQ(first.Follow, last.Follow) << "every camera follows the one focus point";

  rig.Group->Run();
  EXPECT_EQ(last.FollowOffset, authored) << "no change of framing yet";

  rig.EnterState<Modules::EventGroup::NextLevelState>();
  rig.Group->Run();
  EXPECT_EQ(last.FollowOffset, config.GameplayFollowOffset);
  EXPECT_EQ(FocusPoint(), player.Position());

  EndWithWinner(3);
  EXPECT_EQ(last.FollowOffset, config.EndgameFollowOffset);
  EXPECT_EQ(FocusPoint(), rival.Position()) << "jumps to the winner";
  // The winner moves after WinInfo is gone, so a match here shows that the focus tracks the runner
  // and did not just jump once.
  rival.Object->GetTransform().SetPosition({-5.0f, 2.0f, 0.0f});
  rig.Group->Run();
  EXPECT_EQ(FocusPoint(), rival.Position()) << "and follows it up its staircase";
}

TEST_F(Focus, ThePlayersWinKeepsTheFocusOnThePlayer) {
  Engine::VirtualCamera& camera = AddCamera(0);
  Start();
  rig.EnterState<Modules::EventGroup::GamePlayState>();
  rig.Group->Run();
  EndWithWinner(0);
  // Moving on to the next state must undo neither the endgame framing nor the focus on the player.
  rig.EnterState<Modules::EventGroup::RoundCompletedState>();
  rig.Group->Run();
  EXPECT_EQ(FocusPoint(), player.Position());
  EXPECT_EQ(camera.FollowOffset, config.EndgameFollowOffset);
}

TEST_F(Focus, WithoutCamerasTheFocusPointStillMoves) {
  // No camera entry exists, so the focus point has to be created and moved without one.
  Start();
  rig.EnterState<Modules::EventGroup::GamePlayState>();
  rig.Group->Run();
  EXPECT_EQ(FocusPoint(), player.Position());
}

}  // namespace
}  // namespace Tests
