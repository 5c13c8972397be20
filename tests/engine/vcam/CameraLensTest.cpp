// The lens of virtual cameras: the live camera's field of view reaches the real
// Camera on the brain's object, and a change of live camera blends it like the pose.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace {

using namespace Engine;

constexpr float Dt = 1.0f / 60.0f;

struct CameraLensTest : ::testing::Test {
  CameraLensTest() { RegisterRenderTypes(); }

  GameClock Clock;
  Scene World{Clock};
  SceneObject& Main = World.CreateObject("main camera");
  Camera& Real = Main.AddComponent<Camera>();
  CameraBrain& Brain = Main.AddComponent<CameraBrain>();

  VirtualCamera& AddCamera(const std::string& name, float fov, int priority = 10) {
    VirtualCamera& cam = World.CreateObject(name).AddComponent<VirtualCamera>();
    cam.FieldOfView = fov;
    cam.Priority = priority;
    return cam;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) CameraBrain::UpdateAll(Dt);
  }
};

TEST_F(CameraLensTest, FirstLiveCameraCutsToItsLensAndOtherCamerasAreLeftAlone) {
  Camera& other = World.CreateObject("minimap").AddComponent<Camera>();
  other.FieldOfView = 25.0f;
  AddCamera("wide", 75.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(Real.FieldOfView, 75.0f);
  EXPECT_FLOAT_EQ(other.FieldOfView, 25.0f);  // only the brain's own camera takes the lens
}

TEST_F(CameraLensTest, LensOutsideWhatAProjectionTakesIsClamped) {
  struct Case {
    float Set;
    float Expected;
  };
  VirtualCamera& cam = AddCamera("cam", 60.0f);
  for (const Case& c : {Case{0.0f, 1.0f}, Case{-30.0f, 1.0f}, Case{500.0f, 179.0f}, Case{90.0f, 90.0f}}) {
    cam.SetFieldOfView(c.Set);
    Frames(1);
    EXPECT_FLOAT_EQ(Real.FieldOfView, c.Expected) << "set " << c.Set;
  }
}

TEST_F(CameraLensTest, SwitchingBlendsTheFieldOfViewWithTheSameEaseAsThePose) {
  VirtualCamera& narrow = AddCamera("narrow", 40.0f);
  Frames(1);
  VirtualCamera& wide = AddCamera("wide", 80.0f);
  narrow.SetEnabled(false);
  Brain.BlendTime = 1.0f;
  Frames(1);  // the switch frame starts at the old lens
  ASSERT_TRUE(Brain.IsBlending());
  EXPECT_FLOAT_EQ(Real.FieldOfView, 40.0f);

  Frames(15);  // a quarter through: eased, so behind a linear change
  EXPECT_GT(Real.FieldOfView, 40.5f);
  EXPECT_LT(Real.FieldOfView, 50.0f);
  Frames(15);
  EXPECT_NEAR(Real.FieldOfView, 60.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Brain.FieldOfView(), Real.FieldOfView);

  // Going back in mid-blend starts from the lens shown now: no jump.
  const float shown = Real.FieldOfView;
  narrow.SetEnabled(true);
  Frames(1);
  EXPECT_NEAR(Real.FieldOfView, shown, 1e-4f);
  Frames(60);
  EXPECT_FALSE(Brain.IsBlending());
  EXPECT_FLOAT_EQ(Real.FieldOfView, 40.0f);

  // A lens changed on the live camera at run time shows at once.
  narrow.SetFieldOfView(50.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(Real.FieldOfView, 50.0f);
  EXPECT_EQ(Brain.ActiveCamera(), &narrow);
  EXPECT_NE(Brain.ActiveCamera(), &wide);
}

TEST_F(CameraLensTest, NothingLiveLeavesTheLensAsItWas) {
  Real.FieldOfView = 33.0f;
  Frames(2);
  EXPECT_FLOAT_EQ(Real.FieldOfView, 33.0f);
}

}  // namespace
