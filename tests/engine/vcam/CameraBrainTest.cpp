// Virtual cameras and the brain: which camera is live, follow with offset and damping,
// look-at, and the blend to a newly enabled camera.
#include "engine/vcam/CameraBrain.h"

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/vcam/VirtualCamera.h"

namespace {

using namespace Engine;

constexpr float Dt = 1.0f / 60.0f;

struct CameraBrainTest : ::testing::Test {
  GameClock Clock;
  Scene World{Clock};
  SceneObject& Target = World.CreateObject("target");
  SceneObject& Main = World.CreateObject("main camera");
  CameraBrain& Brain = Main.AddComponent<CameraBrain>();

  VirtualCamera& AddCamera(const std::string& name, Vec3 position, int priority = 10) {
    SceneObject& o = World.CreateObject(name);
    o.GetTransform().SetPosition(position);
    VirtualCamera& cam = o.AddComponent<VirtualCamera>();
    cam.Priority = priority;
    return cam;
  }
  Vec3 MainPosition() const { return Main.GetTransform().Position(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) CameraBrain::UpdateAll(Dt);
  }
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraBrainTest, HighestPriorityThenMostRecentlyEnabledIsLiveAndDisabledAreIgnored) {
  VirtualCamera& low = AddCamera("low", {1, 0, 0}, 5);
  VirtualCamera& a = AddCamera("a", {2, 0, 0});
  VirtualCamera& b = AddCamera("b", {3, 0, 0});
  Frames(1);
  EXPECT_EQ(Brain.ActiveCamera(), &b);    // equal priority: the later one
  ExpectNear(MainPosition(), {3, 0, 0});  // the first camera is a cut, not a blend

  a.SetEnabled(false);
  a.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Brain.ActiveCamera(), &a);

  a.SetEnabled(false);
  b.Object().SetActive(false);  // an inactive object counts as disabled
  Frames(1);
  EXPECT_EQ(Brain.ActiveCamera(), &low);

  low.SetEnabled(false);
  const Vec3 before = MainPosition();
  Frames(1);
  EXPECT_EQ(Brain.ActiveCamera(), nullptr);
  ExpectNear(MainPosition(), before);  // nothing live: the camera stays put
}

TEST_F(CameraBrainTest, BlendsWithEaseInOutOverTheBlendTime) {
  VirtualCamera& from = AddCamera("from", {0, 0, 0});
  Frames(1);
  VirtualCamera& to = AddCamera("to", {10, 0, 0});
  from.SetEnabled(false);
  Brain.BlendTime = 1.0f;
  Frames(1);  // the switch frame starts the blend at 0
  EXPECT_TRUE(Brain.IsBlending());
  EXPECT_EQ(Brain.ActiveCamera(), &to);
  ExpectNear(MainPosition(), {0, 0, 0});

  Frames(15);  // a quarter through: eased, so behind a linear move
  EXPECT_NEAR(Brain.BlendProgress(), 0.25f, 1e-4f);
  EXPECT_LT(MainPosition().x, 2.5f);
  EXPECT_GT(MainPosition().x, 0.5f);
  Frames(15);
  EXPECT_NEAR(MainPosition().x, 5.0f, 1e-3f);  // ease in-out is symmetric
  Frames(30);
  EXPECT_FALSE(Brain.IsBlending());
  ExpectNear(MainPosition(), {10, 0, 0});
}

TEST_F(CameraBrainTest, ZeroBlendTimeCuts) {
  AddCamera("from", {0, 0, 0}, 1);
  Frames(1);
  Brain.BlendTime = 0.0f;
  AddCamera("to", {4, 0, 0}, 2);
  Frames(1);
  EXPECT_FALSE(Brain.IsBlending());
  ExpectNear(MainPosition(), {4, 0, 0});
}

TEST_F(CameraBrainTest, FollowsWithOffsetAndLooksAtTheTarget) {
  VirtualCamera& cam = AddCamera("follow", {0, 0, 0});
  cam.SetFollow(Target.Handle());
  cam.SetLookAt(Target.Handle());
  cam.SetFollowOffset({0, 5, -5});
  Target.GetTransform().SetPosition({2, 0, 3});
  Frames(1);
  ExpectNear(MainPosition(), {2, 5, -2});
  // Looking down at 45 degrees towards +z.
  ExpectNear(Main.GetTransform().Forward(), Math::Normalize(Vec3(0, -1, 1)));

  cam.SetFollowOffset({0, 2, 0});  // set at run time, as the finish sequence does
  Target.GetTransform().SetPosition({-1, 0, 0});
  Frames(1);
  ExpectNear(MainPosition(), {-1, 2, 0});
}

TEST_F(CameraBrainTest, DampingLagsThenCatchesUp) {
  VirtualCamera& cam = AddCamera("damped", {0, 0, 0});
  cam.SetFollow(Target.Handle());
  cam.FollowOffset = {0, 0, 0};
  cam.Damping = 0.5f;
  Frames(1);  // enabling snaps to the target
  ExpectNear(MainPosition(), {0, 0, 0});
  Target.GetTransform().SetPosition({10, 0, 0});
  Frames(1);
  EXPECT_GT(MainPosition().x, 0.0f);
  EXPECT_LT(MainPosition().x, 5.0f);
  Frames(30);  // Damping seconds: within 1% of the gap
  EXPECT_NEAR(MainPosition().x, 10.0f, 0.11f);
}

TEST_F(CameraBrainTest, DestroyedTargetLeavesTheCameraWhereItWas) {
  VirtualCamera& cam = AddCamera("follow", {0, 0, 0});
  cam.SetFollow(Target.Handle());
  Target.GetTransform().SetPosition({1, 1, 1});
  Frames(1);
  const Vec3 before = MainPosition();
  World.DestroyImmediate(Target);
  Frames(1);
  ExpectNear(MainPosition(), before);
}

}  // namespace

namespace {

TEST(CameraRegistryTest, TearingDownASceneLeavesNoLiveCamerasOrBrains) {
  {
    Engine::GameClock clock;
    Engine::Scene scene(clock);
    scene.CreateObject("cam").AddComponent<Engine::VirtualCamera>();
    scene.CreateObject("main").AddComponent<Engine::CameraBrain>();
    EXPECT_EQ(Engine::VirtualCamera::LiveCameras().size(), 1u);
  }
  EXPECT_TRUE(Engine::VirtualCamera::LiveCameras().empty());
  EXPECT_TRUE(Engine::CameraBrain::LiveBrains().empty());
}

}  // namespace
