#include <gtest/gtest.h>

#include "game/race/WinAnimatorSystem.h"
#include "tests/game/race/RaceAiTestRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

class Finishing : public ::testing::Test {
 protected:
  Finishing() {
    // Half a frame past round numbers, so each phase ends in a frame we can name.
    config.StairsRisingTime = 1.0f + HalfFrame;
    config.FinishMoveTime = 0.5f + HalfFrame;
    config.RotateTime = 0.5f + HalfFrame;
    rig.Add<WinAnimatorSystem>(config);
    rival = rig.AddCharacter("Rival", {-6.0f, 0.0f, -3.0f}, 2, true);
    // The winner's staircase faces +x; its top step (3 of 3) is at local (0, 0.9, 3).
    rig.AddStairs(StairsAt, 2, 3, Engine::Math::Euler(0.0f, 90.0f, 0.0f));
    Engine::SceneObject& finish = rig.Scene.Objects.CreateObject("FinishPoint");
    finish.GetTransform().SetPosition(FinishAt);
    rig.World.NewEntity().Get<Finish>().FinishPoint = &finish;
    rig.Init();
  }
  // What the round's end looks like to this system: a winner record in the first
  // frame of the end-of-game state.
  void Win(int id) {
    rig.EnterState<Modules::EventGroup::EndGameState>();
    rig.World.NewEntity().Get<WinInfo>().WinPlayerId = id;
    rig.Frame();
    rig.World.RemoveAll<WinInfo>();
  }

  static constexpr float HalfFrame = 0.5f * RaceAiRig::Dt;
  static inline const Vec3 StairsAt{4.0f, 0.0f, 0.0f};
  static inline const Vec3 TopStep{7.0f, 0.9f, 0.0f};
  static inline const Vec3 FinishAt{10.0f, 1.0f, 0.0f};
  FinishConfig config;
  RaceAiRig rig;
  RaceAiRig::Runner rival;
};

TEST_F(Finishing, TheWinnerClimbsWalksAndTurnsOnTime) {
  Win(2);
  EXPECT_LT(Engine::Math::Distance(rival.Position(), StairsAt + Vec3(0.0f, 1.0f, 0.0f)), 1e-3f)
      << "placed one unit above the staircase's origin at once, wherever it stood";
  EXPECT_GT(Engine::Math::Dot(rival.Object->GetTransform().Forward(), Vec3(1.0f, 0.0f, 0.0f)), 0.999f);
  EXPECT_TRUE(rival.Body->IsKinematic());
  EXPECT_FALSE(rival.Body->UseGravity());
  EXPECT_FALSE(rival.Agent->Enabled());

  rig.Frames(30);  // half of the climb
  const Vec3 halfway = (StairsAt + TopStep) * 0.5f + Vec3(0.0f, 1.0f, 0.0f);
  EXPECT_LT(Engine::Math::Distance(rival.Position(), halfway), 0.05f);

  rig.Frames(31);  // the climb's timer goes below 0 in its 62nd frame
  EXPECT_LT(Engine::Math::Distance(rival.Position(), TopStep + Vec3(0.0f, 1.0f, 0.0f)), 0.05f);
  EXPECT_FALSE(rival.Entity.Has<WinTag>());

  rig.Frames(31);  // the walk
  EXPECT_LT(Engine::Math::Distance(rival.Position(), FinishAt), 0.05f);
  EXPECT_TRUE(rival.Entity.Has<WinTag>()) << "tagged at the end of the walk, before the turn";

  rig.Frames(32);  // the turn
  EXPECT_GT(Engine::Math::Dot(rival.Object->GetTransform().Forward(), Vec3(0.0f, 0.0f, -1.0f)), 0.999f)
      << "ends facing the camera";
  EXPECT_TRUE(rival.Entity.Has<WinTag>());

  rig.EnterState<Modules::EventGroup::RoundFailedState>();
  rig.Frame();
  EXPECT_FALSE(rival.Entity.Has<WinTag>()) << "gone once the end of game is left";
}

TEST_F(Finishing, OnlyTheLastWinnerMovesAndANewEndStartsOver) {
  RaceAiRig::Runner player = rig.AddCharacter("Player", {0.0f, 0.0f, 3.0f}, 0, false);
  rig.Frames(10);
  const Vec3 standing = player.Position();
  Win(2);
  rig.Frames(5);
  EXPECT_LT(Engine::Math::Distance(player.Position(), standing), 0.05f);

  rig.EnterState<Modules::EventGroup::NextLevelState>();
  rig.Frame();
  rival.Object->GetTransform().SetPosition({-6.0f, 0.0f, -3.0f});
  Win(2);
  EXPECT_LT(Engine::Math::Distance(rival.Position(), StairsAt + Vec3(0.0f, 1.0f, 0.0f)), 1e-3f)
      << "the next end of game climbs from the bottom again";
}

}  // namespace
}  // namespace Tests
