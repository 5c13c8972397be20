// Chasing balls on a real Bullet course: whom a ball picks, when it lets go,
// how it rolls, and what a real contact does to a runner and to the ball.
#include <gtest/gtest.h>

#include "game/hazards/BallSystem.h"
#include "tests/game/hazards/HazardRig.h"

namespace Tests {
namespace {

using Engine::Vec3;

class Balls : public ::testing::Test {
 protected:
  Balls() {
    config.Acseleration = 300.0f;
    config.Speed = 5.0f;
    config.ChaseTimer = 4.0f;
    config.ChaseTriggerTime = 2.0f;
    config.MaxChasers = 1;
    rig.Add<BallSystem>(config);
  }
  void Play() { rig.EnterState<Modules::EventGroup::GamePlayState>(); }

  BallConfig config;
  HazardRig rig;
};

TEST_F(Balls, ASearchPicksTheNearestVisibleCandidate) {
  struct Case {
    const char* name;
    Vec3 a, b;         // two runners, a before b in the filter
    bool wallBeforeA;  // a wall between the ball and a
    int expected;      // competitor id chosen, -1 for none
  };
  const Case cases[] = {
      {"nearer wins", {4, 0, 0}, {-6, 0, 0}, false, 1},
      {"a tie keeps the earlier one", {0, 0, 5}, {0, 0, -5}, false, 1},
      {"a wall hides the nearer one", {3, 0, 0}, {-8, 0, 0}, true, 2},
      {"farther than 999 is never chosen", {1000, 0, 0}, {0, 0, 1200}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HazardRig local;
    local.Add<BallSystem>(config);
    if (c.wallBeforeA) local.AddWall(1.5f, 0.0f, {0.4f, 3.0f, 4.0f});
    HazardRig::Runner a = local.AddRunner("A", c.a, 1);
    HazardRig::Runner b = local.AddRunner("B", c.b, 2);
    HazardRig::BallParts ball = local.AddBall({0.0f, 0.6f, 0.0f});
    local.Init();
    local.Scene.Frame();  // the wall joins the world before the first ray
    local.Frame();
    EXPECT_EQ(ball.Data().Enemy, c.expected);
    EXPECT_EQ(a.Data().Chasers + b.Data().Chasers, c.expected == -1 ? 0 : 1);
    if (c.expected == -1) {
      EXPECT_FALSE(ball.Data().SearchEnemy);
      EXPECT_FLOAT_EQ(ball.Data().ChaseTriggerTimer, config.ChaseTriggerTime);
    }
  }
}

TEST_F(Balls, ACharacterChasedByMaxChasersIsNoCandidateAndTheBallWaitsToSearchAgain) {
  HazardRig::Runner r = rig.AddRunner("A", {3.0f, 0.0f, 0.0f}, 1);
  HazardRig::BallParts first = rig.AddBall({0.0f, 0.6f, 0.0f});
  HazardRig::BallParts second = rig.AddBall({-3.0f, 0.6f, 0.0f});
  rig.Init();
  rig.Frame();
  EXPECT_EQ(first.Data().Enemy, 1);
  EXPECT_EQ(second.Data().Enemy, -1);
  EXPECT_FALSE(second.Data().SearchEnemy);
  EXPECT_EQ(r.Data().Chasers, 1);
  // Once the first ball lets go (its chase runs out), the second one finds the runner.
  first.Data().ChaseTimer = 0.001f;
  second.Data().ChaseTriggerTimer = 0.001f;
  rig.Frame();
  EXPECT_EQ(first.Data().Enemy, -1);
  EXPECT_EQ(second.Data().Enemy, 1);
  EXPECT_EQ(r.Data().Chasers, 1);
}

TEST_F(Balls, EveryWayOutOfAChaseLowersTheTargetsCountByOne) {
  enum class End { Timer, Wall, Bounce };
  for (End end : {End::Timer, End::Wall, End::Bounce}) {
    SCOPED_TRACE(static_cast<int>(end));
    HazardRig local;
    local.Add<BallSystem>(config);
    HazardRig::Runner r = local.AddRunner("A", {4.0f, 0.0f, 0.0f}, 1);
    HazardRig::BallParts ball = local.AddBall({0.0f, 0.6f, 0.0f});
    Engine::SceneObject& obstacle =
        local.Scene.AddBox("Crate", {0.0f, 0.5f, 5.0f}, {1, 1, 1}, HazardRig::ObstacleLayer);
    local.Init();
    local.Frame();
    ASSERT_EQ(ball.Data().Enemy, 1);
    ASSERT_EQ(r.Data().Chasers, 1);
    if (end == End::Timer) {
      ball.Data().ChaseTimer = 0.001f;
    } else if (end == End::Wall) {
      local.AddWall(2.0f, 0.0f, {0.4f, 3.0f, 4.0f});
      local.Scene.Frame();
    } else {
      Modules::UPhysics::Collidied& hit = ball.Entity.Get<Modules::UPhysics::Collidied>();
      hit.Collision.Collider = obstacle.GetComponent<Engine::BoxCollider>();
      hit.Collision.Object = &obstacle;
      hit.Collision.Layer = HazardRig::ObstacleLayer;
    }
    local.Time->DeltaTime = HazardRig::Dt;
    local.Group->Run();
    EXPECT_EQ(ball.Data().Enemy, -1);
    EXPECT_FALSE(ball.Data().SearchEnemy);
    // A bounce comes first in the frame, so the idle wait already counts this frame down.
    EXPECT_FLOAT_EQ(ball.Data().ChaseTriggerTimer,
                    config.ChaseTriggerTime - (end == End::Bounce ? HazardRig::Dt : 0.0f));
    EXPECT_EQ(r.Data().Chasers, 0);
    if (end == End::Bounce) {
      // Away from the obstacle at +z, flat.
      EXPECT_NEAR(ball.Data().lastDir.z, -1.0f, 1e-4f);
      EXPECT_FLOAT_EQ(ball.Data().lastDir.y, 0.0f);
    }
  }
}

TEST_F(Balls, ARemovedTargetLeavesTheBallRollingOnUntilItsChaseRunsOut) {
  HazardRig::Runner r = rig.AddRunner("A", {0.0f, 0.0f, 4.0f}, 1);
  HazardRig::BallParts ball = rig.AddBall({0.0f, 0.6f, 0.0f}, {1.0f, 0.0f, 0.0f});
  Play();
  rig.Init();
  rig.Frame();
  ASSERT_EQ(ball.Data().Enemy, 1);
  EXPECT_NEAR(ball.Data().lastDir.x, 1.0f, 1e-3f) << "a search only picks; the chase steers from the next frame";
  rig.Frame();
  EXPECT_NEAR(ball.Data().lastDir.z, 1.0f, 1e-3f);
  r.Entity.Destroy();
  int frames = 0;
  while (ball.Data().Enemy != -1 && frames < 1000) {
    rig.Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * HazardRig::Dt, config.ChaseTimer, 2 * HazardRig::Dt);
  EXPECT_NEAR(ball.Data().lastDir.z, 1.0f, 1e-3f) << "kept its last direction";
}

TEST_F(Balls, OutsidePlayBallsStandStillButStillPickTargets) {
  rig.AddRunner("A", {0.0f, 0.0f, 6.0f}, 1);
  HazardRig::BallParts ball = rig.AddBall({0.0f, 0.6f, 0.0f});
  rig.Init();
  ball.Body->SetVelocity({3.0f, 0.0f, 0.0f});
  rig.Frames(30);
  EXPECT_EQ(ball.Data().Enemy, 1);
  EXPECT_LT(Engine::Math::Magnitude(ball.Body->Velocity()), 0.2f);
  EXPECT_NEAR(ball.Object->GetTransform().Position().x, 0.0f, 0.1f);
}

TEST_F(Balls, ABallFasterThanItsTopSpeedIsSlowedToExactlyIt) {
  HazardRig::BallParts ball = rig.AddBall({0.0f, 0.6f, 0.0f});
  Play();
  rig.Init();
  rig.Frame();
  ball.Body->SetVelocity({9.0f, 0.0f, 12.0f});
  rig.Time->DeltaTime = HazardRig::Dt;
  rig.Group->Run();
  EXPECT_NEAR(Engine::Math::Magnitude(ball.Body->Velocity()), config.Speed, 1e-4f);
  EXPECT_NEAR(ball.Body->Velocity().x / ball.Body->Velocity().z, 0.75f, 1e-4f);
  ball.Body->SetVelocity({0.0f, 0.0f, 2.0f});
  rig.Group->Run();
  EXPECT_FLOAT_EQ(ball.Body->Velocity().z, 2.0f) << "a slower ball is left alone";
}

// The whole chain on real contacts: the ball spins towards the runner, rolls
// into it and knocks it down once; the ball does not bounce off a runner.
TEST_F(Balls, ARollingBallReachesItsTargetAndKnocksItDown) {
  HazardRig::Runner r = rig.AddRunner("A", {0.0f, 0.0f, 5.0f}, 1);
  HazardRig::BallParts ball = rig.AddBall({0.0f, 0.6f, 0.0f}, {1.0f, 0.0f, 0.0f});
  Play();
  rig.Init();
  const float t = rig.RunUntil([&] { return r.Entity.Has<Knockdown>(); }, 5.0f);
  ASSERT_GE(t, 0.0f) << "the ball never reached the runner";
  const Knockdown& k = r.Entity.Get<Knockdown>();
  EXPECT_FLOAT_EQ(k.Timer, KnockdownSensor::KnockTime);
  EXPECT_FALSE(k.Reflected);
  EXPECT_LT(Engine::Math::Distance(k.OtherPos, ball.Object->GetTransform().Position()), 0.5f);
  EXPECT_EQ(ball.Data().Enemy, 1) << "a runner is no bounce";
}

TEST_F(Balls, ARealContactWithAnObstacleSendsTheBallAwayAndIdle) {
  HazardRig::Runner r = rig.AddRunner("A", {0.0f, 0.0f, 8.0f}, 1);
  rig.Scene.AddBox("Crate", {0.0f, 0.6f, 2.0f}, {3.0f, 1.2f, 0.5f}, HazardRig::ObstacleLayer);
  HazardRig::BallParts ball = rig.AddBall({0.0f, 0.6f, 0.0f});
  Play();
  rig.Init();
  const float t = rig.RunUntil([&] { return !ball.Data().SearchEnemy; }, 4.0f);
  ASSERT_GE(t, 0.0f);
  EXPECT_LT(ball.Data().lastDir.z, -0.9f);
  EXPECT_EQ(r.Data().Chasers, 0);
}

// A body on layer 8 or 9 knocks a runner down; a new contact while down
// refreshes the knockdown instead of adding a second one; a trigger on layer
// 14 knocks down too, one on any other layer does not.
TEST_F(Balls, TheSensorKnocksDownOnObstacleBallAndKnockTriggerContacts) {
  struct Case {
    int layer;
    bool trigger;
    bool knocks;
  };
  const Case cases[] = {{8, false, true},   {9, false, true}, {14, true, true},
                        {14, false, false}, {8, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << (c.trigger ? " trigger" : " body"));
    HazardRig local;
    HazardRig::Runner r = local.AddRunner("A", {0.0f, 0.0f, 0.0f}, 1);
    local.Init();
    local.Frames(5);
    Engine::SceneObject& o = local.Scene.Objects.CreateObject("Thing", local.Container, false);
    o.SetLayer(c.layer);
    o.GetTransform().SetPosition({3.0f, 1.0f, 0.0f});
    auto& body = o.AddComponent<Engine::Rigidbody>();
    body.SetUseGravity(false);
    o.AddComponent<Engine::BoxCollider>().SetIsTrigger(c.trigger);
    o.SetActive(true);
    body.SetVelocity({-6.0f, 0.0f, 0.0f});
    local.Scene.Run(0.6f);
    EXPECT_EQ(r.Entity.Has<Knockdown>(), c.knocks);
    if (c.knocks) {
      EXPECT_FLOAT_EQ(r.Entity.Get<Knockdown>().Timer, KnockdownSensor::KnockTime);
      r.Entity.Get<Knockdown>().Reflected = true;
      r.Entity.Get<Knockdown>().Timer = 0.02f;
      // A second contact on the same runner refreshes, keeping the push it had.
      body.SetVelocity({6.0f, 0.0f, 0.0f});
      local.Scene.Run(0.4f);
      body.SetVelocity({-6.0f, 0.0f, 0.0f});
      local.Scene.Run(0.6f);
      EXPECT_FLOAT_EQ(r.Entity.Get<Knockdown>().Timer, KnockdownSensor::KnockTime);
      EXPECT_TRUE(r.Entity.Get<Knockdown>().Reflected);
    }
  }
}

}  // namespace
}  // namespace Tests
