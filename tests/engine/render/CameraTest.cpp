/*
 * Checks the camera's mapping between world and screen, and the choice of the main camera. The
 * parameterised test sends points to the screen and back for several poses and screen shapes,
 * using DistanceToRay to judge the ray; the next one pins axis directions and exact pixels for a
 * simple view. The last follows Camera::Main through enabling, deactivation and destruction. That
 * lookup is static and not tied to a scene, so the test needs no camera left over when it starts.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace Tests {
namespace {

using namespace Engine;

// Removes the part of the offset that runs along the ray and measures what is left, which is right
// only for a unit Direction. With origin 0, direction +z and point (3, 0, 5), the part along is 5
// and the rest (3, 0, 0), so the distance is 3.
float DistanceToRay(const Ray& ray, const Vec3& point) {
  const Vec3 toPoint = point - ray.Origin;
  return Math::Magnitude(toPoint - ray.Direction * Math::Dot(toPoint, ray.Direction));
}

struct Pose {
  // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* Name;
  Vec3 Position;
  Vec3 Target;
  float Fov;
  int Width;
  int Height;
};

class CameraProjectionTest : public ::testing::TestWithParam<Pose> {};

TEST_P(CameraProjectionTest, WorldToScreenAndBackPassesThroughThePoint) {
  const Pose& pose = GetParam();
  RenderScene scene;
  Camera& camera = scene.AddCamera(pose.Position, pose.Target, pose.Fov);
  camera.SetPixelSize(pose.Width, pose.Height);
  const Vec3 forward = camera.GetTransform().Forward();
  const Vec3 right = camera.GetTransform().Right();
  const Vec3 up = camera.GetTransform().Up();
  // The points include some off the screen: at depth 50 the Narrow pose sees about 6.6 units to
  // each side, so the last point, 10 to the right, lies outside. The mapping must hold there as
  // well.
  const Vec3 points[] = {pose.Target, pose.Target + right * 2.0f + up, pose.Target - right * 3.0f - up * 2.0f,
                         pose.Position + forward * 50.0f + right * 10.0f};
  for (const Vec3& p : points) {
    const Vec3 screen = camera.WorldToScreenPoint(p);
    // The depth is measured along the forward axis, not as the distance to the point, so a point
    // off to the side has a smaller z than its distance.
    EXPECT_NEAR(screen.z, Math::Dot(p - pose.Position, forward), 1e-3f) << "depth along the forward axis";
    const Ray ray = camera.ScreenPointToRay(Vec2(screen));
    EXPECT_NEAR(Math::Magnitude(ray.Direction), 1.0f, 1e-5f);
    EXPECT_LT(DistanceToRay(ray, p), 1e-3f * Math::Distance(ray.Origin, p) + 1e-4f);
    EXPECT_GT(Math::Dot(p - ray.Origin, ray.Direction), 0.0f) << "the point lies ahead on the ray";
    // Unlike the ray, this uses screen.z, so it must return the point itself and not just its
    // line.
    const Vec3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_LT(Math::Distance(back, p), 1e-3f * screen.z);
  }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraProjectionTest,
                         ::testing::Values(Pose{"Level", {0, 1, -10}, {0, 1, 0}, 60, 540, 960},
                                           Pose{"FromAbove", {3, 12, -8}, {0, 0, 2}, 45, 540, 960},
                                           Pose{"Landscape", {-5, 2, 5}, {4, 0, -3}, 70, 1920, 1080},
                                           Pose{"Narrow", {0, 30, 0.5f}, {0, 0, 0}, 15, 300, 300}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(CameraTest, ScreenAxesFollowTheLeftHandedView) {
  RenderScene scene;
  Camera& camera = scene.AddCamera({0, 0, -10}, {0, 0, 0});
  camera.SetPixelSize(540, 960);
  const Vec3 center = camera.WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(center.x, 270.0f, 1e-3f);
  EXPECT_NEAR(center.y, 480.0f, 1e-3f);
  EXPECT_NEAR(center.z, 10.0f, 1e-4f);
  // Looking along +z with +y up: +x is to the right and +y is up the screen, whose origin is bottom-left.
  EXPECT_GT(camera.WorldToScreenPoint({1, 0, 0}).x, center.x + 10.0f);
  EXPECT_GT(camera.WorldToScreenPoint({0, 1, 0}).y, center.y + 10.0f);
  const Ray bottomLeft = camera.ScreenPointToRay({0, 0});
  EXPECT_LT(bottomLeft.Direction.x, 0.0f);
  EXPECT_LT(bottomLeft.Direction.y, 0.0f);
  // The vertical field of view spans the screen's height.
  const float edge = 10.0f * std::tan(30.0f * Math::Deg2Rad);
  // Half of a 60 degree field of view at depth 10 reaches 10 * tan(30), about 5.77 units up, which
  // lands on the top edge at 960.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, edge, 0}).y, 960.0f, 1e-2f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";
}

TEST(CameraTest, MainIsTheFirstEnabledMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  RenderScene scene;
  Camera& first = scene.AddCamera({0, 0, 0}, {0, 0, 1});
  Camera& second = scene.AddCamera({0, 0, 0}, {0, 0, 1});
  Camera& helper = scene.AddCamera({0, 0, 0}, {0, 0, 1});
  helper.IsMain = false;
  EXPECT_EQ(Camera::Main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &second);
  first.SetEnabled(true);  // enabled again, it queues behind the second
  EXPECT_EQ(Camera::Main(), &second);
  // Deactivating the object drops its camera just as disabling the component does.
  second.Object().SetActive(false);
  EXPECT_EQ(Camera::Main(), &first);
  EXPECT_EQ(Camera::AllCameras().size(), 2u);
  scene.World.DestroyImmediate(first.Object());
  // The helper is still enabled but is not marked as main, so it is never a fallback.
  EXPECT_EQ(Camera::Main(), nullptr);
  EXPECT_EQ(Camera::AllCameras(), std::vector<Camera*>{&helper});
}

}  // namespace
}  // namespace Tests
