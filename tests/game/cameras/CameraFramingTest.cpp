// The play camera's framing rule: a camera placed at the fitted offset sees every
// point it was asked to keep inside the safe part of the screen, keeps the authored
// framing when that already does, and holds the player when nothing else fits.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/cameras/CameraFraming.h"

namespace Modules::CameraUtils {
namespace {

using Engine::Vec3;

// Checks FitFollowOffset against a real engine camera: the offset is computed from the request
// alone, then the camera is placed there and the points are projected. An error in the fitting
// maths therefore cannot hide in the check.
class Framing : public ::testing::Test {
 protected:
  Framing() {
    Engine::SceneObject& eye = scene.CreateObject("Camera");
    camera = &eye.AddComponent<Engine::Camera>();
    camera->FieldOfView = 55.0f;
    camera->SetPixelSize(540, 960);
    request.Rotation = Engine::Math::Euler({45.0f, 0.0f, 0.0f});
    // Rotation, field of view and aspect must match the camera's own, otherwise the fit and the
    // projection would describe different views. The aspect is 540 / 960 = 0.5625.
    request.FieldOfView = 55.0f;
    request.Aspect = camera->Aspect();
    request.PreferredOffset = Vec3(0, 13, -10);
    request.MaxDistance = 40.0f;
  }

  // Puts the camera where the offset says and tells whether `p` lies in the safe area.
  bool InSafeArea(const Vec3& offset, const Vec3& p) {
    // Moves the shared camera, so each call stands on its own and leaves no state a later check
    // depends on.
    camera->GetTransform().SetPosition(request.Target + offset);
    camera->GetTransform().SetRotation(request.Rotation);
    // Pixels are turned into fractions of the screen to compare them with the safe margins. The
    // depth test is needed because a point behind the camera can still project onto the screen.
    const Vec3 s = camera->WorldToScreenPoint(p);
    const float x = s.x / 540.0f, y = s.y / 960.0f, slack = 1e-3f;
    return s.z > 0.0f && x >= request.Safe.Left - slack && x <= 1.0f - request.Safe.Right + slack &&
           y >= request.Safe.Bottom - slack && y <= 1.0f - request.Safe.Top + slack;
  }
  // Distance from the target measured along the view direction only, so a sideways or upward pan
  // does not change it. The authored offset (0, 13, -10) at 45 degrees gives about 16.3.
  float Back(const Vec3& offset) const { return -glm::dot(offset, request.Rotation * Vec3(0, 0, 1)); }

  Engine::GameClock clock;
  Engine::Scene scene{clock};
  Engine::Camera* camera = nullptr;
  FramingRequest request;
};

// Each case asks for six points: the player's feet, a point 2 units above them, and four points
// 1.3 units around the pad's centre. The last case puts player and pad on the same spot.
TEST_F(Framing, EveryPointEndsInTheSafeAreaWhereverTheStaircaseIs) {
  struct Case {
    const char* what;
    Vec3 player;
    Vec3 pad;
  };
  const Case cases[] = {
      {"staircase far ahead", {0, 0, 0}, {0, 0, 24}},           {"staircase ahead on the left", {6, 0, 2}, {-7, 0, 22}},
      {"staircase ahead on the right", {-6, 0, 2}, {7, 0, 20}}, {"staircase beside the player", {0, 0, 10}, {8, 0, 10}},
      {"staircase behind the player", {0, 0, 20}, {-3, 0, 8}},  {"player on the pad", {2, 0, 30}, {2, 0, 30}},
  };
  for (const Case& c : cases) {
    request.Target = c.player;
    request.Points = {c.player, c.player + Vec3(0, 2, 0)};
    for (const Vec3& d : {Vec3(1.3f, 0, 0), Vec3(-1.3f, 0, 0), Vec3(0, 0, 1.3f), Vec3(0, 0, -1.3f)})
      request.Points.push_back(c.pad + d);
    const Vec3 offset = FitFollowOffset(request);
    for (const Vec3& p : request.Points) EXPECT_TRUE(InSafeArea(offset, p)) << c.what;
    // Fitting may pull the camera back but must not bring it closer, even when the points would
    // fit in a tighter view.
    EXPECT_GE(Back(offset), Back(request.PreferredOffset) - 1e-3f) << c.what << ": never nearer than authored";
  }
}

// With no points the preferred offset comes back exactly; with points that already fit, rounding
// is allowed for.
TEST_F(Framing, TheAuthoredFramingStaysWhenItHoldsEverything) {
  request.Target = Vec3(0, 0, 5);
  EXPECT_EQ(FitFollowOffset(request), request.PreferredOffset) << "no points";
  request.Points = {request.Target, request.Target + Vec3(0, 2, 0), request.Target + Vec3(1, 0, 3)};
  const Vec3 offset = FitFollowOffset(request);
  EXPECT_NEAR(glm::distance(offset, request.PreferredOffset), 0.0f, 1e-4f);
}

TEST_F(Framing, ARunnerJustBehindThePlayerPullsTheCameraBackInsteadOfCroppingIt) {
  request.Target = Vec3(0, 0, 10);
  const Vec3 behind = request.Target + Vec3(1.5f, 0, -5.5f);
  request.Points = {request.Target, request.Target + Vec3(0, 2, 0), behind, behind + Vec3(0, 2, 0)};
  // Guards the premise: if the authored framing already showed this point, the checks below would
  // prove nothing.
  ASSERT_FALSE(InSafeArea(request.PreferredOffset, behind)) << "the authored framing crops its feet";
  const Vec3 offset = FitFollowOffset(request);
  EXPECT_TRUE(InSafeArea(offset, behind));
  EXPECT_TRUE(InSafeArea(offset, behind + Vec3(0, 2, 0)));
}

TEST_F(Framing, OutOfReachTheCameraStopsAtItsLimitAndKeepsThePlayer) {
  // Still above the authored distance of about 16.3, so the camera has some room to retreat before
  // it hits the limit.
  request.MaxDistance = 20.0f;
  request.Target = Vec3(0, 0, 0);
  // 40 units to the side cannot fit: at a distance of 20, even a full 55 degrees spans only about
  // 21 units.
  const Vec3 far(-40, 0, 5);
  request.Points = {request.Target, far};
  const Vec3 offset = FitFollowOffset(request);
  // The limit applies along the view direction, not to the length of the offset, which also
  // contains the pan.
  EXPECT_NEAR(Back(offset), 20.0f, 1e-3f);
  EXPECT_TRUE(InSafeArea(offset, request.Target)) << "the player stays";
  EXPECT_FALSE(InSafeArea(offset, far));
  EXPECT_LT(glm::dot(offset, Vec3(1, 0, 0)), 0.0f) << "panned towards the far point";
}

}  // namespace
}  // namespace Modules::CameraUtils
