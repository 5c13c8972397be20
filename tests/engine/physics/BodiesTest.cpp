// Rigid bodies in a real Bullet world: gravity, resting, force modes, drag,
// constraints and kinematic bodies.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

TEST(BodiesTest, FallsUnderGravityAndWritesItsPoseToTheObject) {
  PhysicsRig rig;
  SceneObject& ball = rig.Ball({0, 10, 0});
  rig.Steps(60);
  // One second of semi-implicit Euler at 60 Hz: v = g t, y drops by g t (t + dt) / 2.
  const float drop = 9.81f * 1.0f * (1.0f + Dt) / 2.0f;
  EXPECT_NEAR(PhysicsRig::Y(ball), 10.0f - drop, 1e-3f);
  EXPECT_NEAR(PhysicsRig::BodyOf(ball).Velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(PhysicsRig::BodyOf(ball).Position().y, PhysicsRig::Y(ball), 1e-5f);
}

TEST(BodiesTest, WithoutGravityItStaysPut) {
  PhysicsRig rig;
  SceneObject& ball = rig.Ball({0, 10, 0});
  PhysicsRig::BodyOf(ball).SetUseGravity(false);
  rig.Steps(30);
  EXPECT_FLOAT_EQ(PhysicsRig::Y(ball), 10.0f);
}

TEST(BodiesTest, ComesToRestOnTheGroundAndFallsAsleep) {
  PhysicsRig rig;
  rig.Ground();
  SceneObject& ball = rig.Ball({0, 2, 0});
  // Landing takes about 0.55 s; half a second at rest later it sleeps, so a field
  // of scattered bodies stops costing the solver soon after it settles.
  rig.Steps(90);
  EXPECT_NEAR(PhysicsRig::Y(ball), 0.5f, 0.02f);
  EXPECT_TRUE(PhysicsRig::BodyOf(ball).IsSleeping());
  PhysicsRig::BodyOf(ball).AddForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(PhysicsRig::BodyOf(ball).IsSleeping());
  rig.Steps(10);
  EXPECT_GT(PhysicsRig::Y(ball), 0.8f);
}

struct ModeCase {
  ForceMode Mode;
  float Linear;   // expected speed after AddForce((1, 0, 0)) and one step, mass 2
  float Angular;  // expected spin after AddTorque((0, 1, 0)) and one step; inertia 0.2
};

class ForceModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ForceModeTest, ScalesByMassAndStepAsTheModeSays) {
  PhysicsRig rig;
  SceneObject& ball = rig.Ball({0, 0, 0});  // radius 0.5: a solid ball of mass 2 has inertia 0.2
  Rigidbody& body = PhysicsRig::BodyOf(ball);
  body.SetUseGravity(false);
  body.SetMass(2.0f);
  body.SetAngularDrag(0.0f);
  body.AddForce({1, 0, 0}, GetParam().Mode);
  body.AddTorque({0, 1, 0}, GetParam().Mode);
  rig.Steps(1);
  EXPECT_NEAR(body.Velocity().x, GetParam().Linear, 1e-4f);
  EXPECT_NEAR(body.AngularVelocity().y, GetParam().Angular, 1e-4f);
  // Forces last one step only; velocities stay.
  rig.Steps(1);
  EXPECT_NEAR(body.Velocity().x, GetParam().Linear, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{ForceMode::Force, Dt / 2.0f, Dt / 0.2f},
                                           ModeCase{ForceMode::Acceleration, Dt, Dt},
                                           ModeCase{ForceMode::Impulse, 0.5f, 5.0f},
                                           ModeCase{ForceMode::VelocityChange, 1.0f, 1.0f}));

TEST(BodiesTest, RelativeForcesAndTorquesTurnWithTheBody) {
  PhysicsRig rig;
  SceneObject& ball = rig.Ball({0, 0, 0});
  ball.GetTransform().SetRotation(Math::Euler(0, 90, 0));
  Rigidbody& body = PhysicsRig::BodyOf(ball);
  body.SetUseGravity(false);
  body.SetAngularDrag(0.0f);
  rig.Steps(1);
  body.AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);  // forward is +x after the turn
  body.AddRelativeTorque({0, 0, 1}, ForceMode::VelocityChange);
  EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(body.Velocity().z, 0.0f, 1e-5f);
  EXPECT_NEAR(body.AngularVelocity().x, 1.0f, 1e-5f);
}

TEST(BodiesTest, DragSlowsABodyDown) {
  PhysicsRig rig;
  SceneObject& ball = rig.Ball({0, 0, 0});
  Rigidbody& body = PhysicsRig::BodyOf(ball);
  body.SetUseGravity(false);
  body.SetDrag(1.0f);
  body.SetVelocity({10, 0, 0});
  rig.Steps(60);
  // Each step keeps 1 / (1 + drag dt) of the speed.
  EXPECT_NEAR(body.Velocity().x, 10.0f * std::pow(1.0f / (1.0f + Dt), 60.0f), 0.01f);
}

TEST(BodiesTest, FrozenAxesNeitherMoveNorTurn) {
  PhysicsRig rig;
  rig.Ground();
  SceneObject& box = rig.Box({0, 0.5f, 0}, {1, 1, 1}, true);
  Rigidbody& body = PhysicsRig::BodyOf(box);
  body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                      RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(body.Constraints(), RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                                    RigidbodyConstraints::FreezeRotation);
  body.SetVelocity({3, 4, 3});
  body.AddTorque({5, 5, 5}, ForceMode::VelocityChange);
  EXPECT_EQ(body.Velocity(), Vec3(0, 4, 0));
  EXPECT_EQ(body.AngularVelocity(), Vec3(0));
  rig.Steps(120);
  EXPECT_NEAR(box.GetTransform().Position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(box.GetTransform().Position().z, 0.0f, 1e-5f);
  EXPECT_LT(Math::Angle(box.GetTransform().Rotation(), Math::Identity), 0.01f);
  EXPECT_NEAR(PhysicsRig::Y(box), 0.5f, 0.02f);  // back on the ground: y was free

  body.SetConstraints(RigidbodyConstraints::FreezeRotation);
  body.SetVelocity({3, 0, 0});
  rig.Steps(1);
  EXPECT_GT(box.GetTransform().Position().x, 0.0f);
}

TEST(BodiesTest, KinematicBodiesIgnoreGravityAndForcesAndFollowTheirObject) {
  PhysicsRig rig;
  SceneObject& box = rig.Box({0, 5, 0}, {1, 1, 1}, true);
  Rigidbody& body = PhysicsRig::BodyOf(box);
  body.SetIsKinematic(true);
  body.AddForce({0, 100, 0}, ForceMode::VelocityChange);
  rig.Steps(30);
  EXPECT_FLOAT_EQ(PhysicsRig::Y(box), 5.0f);
  box.GetTransform().SetPosition({3, 5, 0});
  rig.Steps(1);
  EXPECT_NEAR(body.Position().x, 3.0f, 1e-5f);
  // It moved 3 m in one step, and says so.
  EXPECT_NEAR(body.Velocity().x, 3.0f / Dt, 1e-2f);
  const auto hit = rig.Physics.Raycast({3, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->Object, &box);
}

TEST(BodiesTest, AMovedKinematicBodyIsNeverLeftAsleepAndCarriesWhatRestsOnIt) {
  PhysicsRig rig;
  SceneObject& platform = rig.Box({0, 0, 0}, {4, 1, 4}, true, 0, "Platform");
  Rigidbody& lift = PhysicsRig::BodyOf(platform);
  lift.SetIsKinematic(true);
  SceneObject& ball = rig.Ball({0, 1.5f, 0});
  rig.Steps(600);  // long enough for anything that may sleep to sleep
  ASSERT_TRUE(PhysicsRig::BodyOf(ball).IsSleeping());
  ASSERT_NEAR(PhysicsRig::Y(ball), 1.0f, 0.02f);
  for (int i = 1; i <= 60; ++i) {
    lift.MovePosition({0, i * 0.02f, 0});
    rig.Steps(1);
  }
  EXPECT_NEAR(PhysicsRig::Y(platform), 1.2f, 1e-4f);  // the object followed the moves
  EXPECT_NEAR(PhysicsRig::Y(ball), 2.2f, 0.05f);      // and the ball rode up with it
}

TEST(BodiesTest, ABodyTurnedDynamicKeepsTheSpeedItWasMovedAt) {
  PhysicsRig rig;
  SceneObject& box = rig.Box({0, 0, 0}, {1, 1, 1}, true);
  Rigidbody& body = PhysicsRig::BodyOf(box);
  body.SetUseGravity(false);
  body.SetIsKinematic(true);
  for (int i = 1; i <= 10; ++i) {
    body.MovePosition({i * 0.05f, 0, 0});  // 3 m/s
    rig.Steps(1);
  }
  body.SetIsKinematic(false);
  rig.Steps(10);
  EXPECT_NEAR(body.Velocity().x, 3.0f, 1e-3f);
  EXPECT_NEAR(box.GetTransform().Position().x, 1.0f, 1e-3f);
}

TEST(BodiesTest, MovingADynamicBodyByCodeTeleportsIt) {
  PhysicsRig rig;
  SceneObject& ball = rig.Ball({0, 10, 0});
  rig.Steps(30);
  ball.GetTransform().SetPosition({5, 20, 0});
  rig.Steps(1);
  EXPECT_NEAR(ball.GetTransform().Position().x, 5.0f, 1e-5f);
  EXPECT_LT(PhysicsRig::Y(ball), 20.0f);
  EXPECT_GT(PhysicsRig::Y(ball), 19.5f);
  PhysicsRig::BodyOf(ball).SetPosition({-5, 20, 0});
  EXPECT_NEAR(PhysicsRig::BodyOf(ball).Position().x, -5.0f, 1e-5f);
  EXPECT_NEAR(ball.GetTransform().Position().x, -5.0f, 1e-5f);
}

TEST(BodiesTest, KeepsItsVelocityOutOfAWorld) {
  Engine::GameClock clock;
  Engine::Scene scene(clock);
  SceneObject& o = scene.CreateObject("Loose");
  Rigidbody& body = o.AddComponent<Rigidbody>();
  body.SetMass(2.0f);
  body.AddForce({2, 0, 0}, ForceMode::Impulse);
  EXPECT_FALSE(body.IsSimulated());
  EXPECT_EQ(body.Velocity(), Vec3(1, 0, 0));
  // The world made later picks the body up with that speed.
  PhysicsWorld world(scene);
  EXPECT_TRUE(body.IsSimulated());
  body.SetUseGravity(false);
  world.FixedStep(0.5f);
  EXPECT_NEAR(o.GetTransform().Position().x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace Tests
