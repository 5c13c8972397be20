// A small race-like scene drawn offscreen at the phone's portrait size: ground
// and track, planks, a staircase, three runners, a ball, trees from a model
// file. Its picture is checked at known places, and written where
// RM_RENDER_DEMO names a file, to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/render/CharacterRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using namespace Engine;

// A runner: capsule body, round head with eyes, arms and legs, recoloured as one.
SceneObject& AddRunner(RenderScene& scene, const Vec3& position, float heading, const Color& color) {
  SceneObject& rig = scene.World.CreateObject("Runner");
  rig.GetTransform().SetPosition(position);
  rig.GetTransform().SetRotation(Math::Euler(0, heading, 0));
  const Color white = Color::White();
  MeshRenderer& body = scene.AddMesh("Capsule", {0, 0.95f, 0}, white, {0.55f, 0.42f, 0.5f}, &rig);
  body.Smoothness = 0.5f;
  scene.AddMesh("Sphere", {0, 1.62f, 0}, white, Vec3(0.62f), &rig).Smoothness = 0.5f;
  // Builds the left and right halves from one set of numbers by flipping the sign of x.
  for (float side : {-1.0f, 1.0f}) {
    MeshRenderer& eye =
        scene.AddMesh("Sphere", {side * 0.12f, 1.68f, 0.27f}, {0.08f, 0.08f, 0.12f}, {0.1f, 0.13f, 0.06f}, &rig);
    // Keeps the eyes dark when the whole runner is recoloured below.
    eye.KeepMaterial = true;
    eye.Smoothness = 0.9f;
    MeshRenderer& arm =
        scene.AddMesh("Capsule", {side * 0.36f, 1.0f, side * 0.06f}, white, {0.15f, 0.24f, 0.15f}, &rig);
    // The arm's pitch has the opposite sign to the leg's on the same side, which gives a running
    // pose with arms and legs swinging against each other.
    arm.GetTransform().SetLocalRotation(Math::Euler(side * 35.0f, 0, side * 18.0f));
    MeshRenderer& leg =
        scene.AddMesh("Capsule", {side * 0.15f, 0.33f, -side * 0.08f}, white, {0.18f, 0.26f, 0.18f}, &rig);
    leg.GetTransform().SetLocalRotation(Math::Euler(-side * 28.0f, 0, 0));
  }
  // Comes after the parts are added, so that the colour has them to reach.
  rig.AddComponent<CharacterRenderer>().SetColor(color);
  return rig;
}

// Places in world space that the test projects to pixels, so its checks follow the scene's layout
// and hold no pixel numbers for them.
struct Demo {
  Vec3 Player;        // the player's feet
  Vec3 PlayerShadow;  // where the sun throws the player's middle onto the ground
  Vec3 OpenGround;    // sunlit ground in view
};

Demo BuildDemo(RenderScene& scene) {
  scene.AddSettings();
  Camera& camera = scene.AddCamera({0, 9.0f, -8.0f}, {0, 0, 5.0f}, 55.0f);
  camera.FarClipPlane = 300.0f;
  // The direction in which the light travels, so y is negative. The shadow position at the end
  // divides by -y and relies on that.
  const Vec3 sunDirection = Math::Normalize(Vec3(-0.45f, -1.0f, 0.35f));
  scene.AddSun(sunDirection, 1.05f);

  scene.AddMesh("Plane", {0, 0, 20}, {0.56f, 0.83f, 0.55f}, Vec3(12.0f));
  // The box is 0.1 high and centred at 0.05, so its top is at 0.1: the height at which the
  // runners' feet, the planks and the ball rest.
  MeshRenderer& track = scene.AddMesh("Box", {0, 0.05f, 14}, {0.99f, 0.88f, 0.66f}, {7.0f, 0.1f, 40.0f});
  track.Smoothness = 0.1f;
  for (float side : {-1.0f, 1.0f}) {
    // Centred 3.7 out and 0.4 wide, each border spans 3.5 to 3.9 and meets the edge of the 7 m
    // wide track exactly.
    scene.AddMesh("Box", {side * 3.7f, 0.18f, 14}, {0.98f, 0.98f, 1.0f}, {0.4f, 0.36f, 40.0f});
  }

  // Free planks lying about, neutral wood.
  const Color wood{1.0f, 0.72f, 0.38f};
  const Vec3 planks[] = {{-2.2f, 0.2f, 3.5f}, {1.8f, 0.2f, 5.0f},   {-0.6f, 0.2f, 7.5f},
                         {2.4f, 0.2f, 9.0f},  {-2.5f, 0.2f, 11.0f}, {0.7f, 0.2f, 12.5f}};
  for (size_t i = 0; i < std::size(planks); ++i) {
    MeshRenderer& p = scene.AddMesh("Box", planks[i], wood, {1.1f, 0.2f, 0.45f});
    // Turns each plank 25 degrees further than the one before, from -40 to 85, so they look
    // scattered but the picture is the same on every run.
    p.GetTransform().SetRotation(Math::Euler(0, 25.0f * static_cast<float>(i) - 40.0f, 0));
  }

  // A rival's staircase, rising ahead.
  const Color blue{0.25f, 0.55f, 1.0f};
  for (int step = 0; step < 8; ++step) {
    const float s = static_cast<float>(step);
    // Each step rises 0.45 and is 0.5 thick, and moves on 0.9 while being 1.0 deep, so neighbours
    // overlap a little and leave no gaps. The first one stands on y = 0.
    scene.AddMesh("Box", {0.0f, 0.25f + s * 0.45f, 17.0f + s * 0.9f}, blue, {4.0f, 0.5f, 1.0f});
  }

  // PlayerShadow stays empty here and is worked out at the end from the sun's direction.
  const Demo demo{{0, 0.1f, 1.5f}, {}, {2.5f, 0.1f, 2.5f}};
  SceneObject& player = AddRunner(scene, demo.Player, 10.0f, {1.0f, 0.33f, 0.3f});
  // The player's stack of carried planks, in its colour.
  for (int i = 0; i < 4; ++i) {
    // These join the rig after AddRunner has recoloured it, so they are given their own reddish
    // colour. A spacing of 0.22 for 0.2 thick planks leaves thin gaps that keep them apart in the
    // picture.
    scene.AddMesh("Box", {0, 0.95f + 0.22f * static_cast<float>(i), -0.45f}, {1.0f, 0.45f, 0.4f}, {0.9f, 0.2f, 0.4f},
                  &player);
  }
  // An alpha of 0.45 makes this disc see-through, so the frame also exercises blending over the
  // track.
  MeshRenderer& ring = scene.AddMesh("Cylinder", {0, 0.13f, 1.5f}, {1.0f, 0.4f, 0.35f, 0.45f}, {1.6f, 0.01f, 1.6f});
  ring.CastShadows = false;
  AddRunner(scene, {-2.4f, 0.1f, 6.0f}, -15.0f, blue);
  AddRunner(scene, {2.3f, 0.1f, 8.0f}, 20.0f, {1.0f, 0.8f, 0.2f});

  MeshRenderer& ball = scene.AddMesh("Sphere", {-1.5f, 1.1f, 14.0f}, {0.72f, 0.4f, 1.0f}, Vec3(2.0f));
  ball.Smoothness = 0.7f;
  for (float z : {4.0f, 10.0f}) {
    scene.AddMesh("Cone", {3.0f, 0.5f, z}, {1.0f, 0.55f, 0.2f}, {0.5f, 0.8f, 0.5f});
  }
  scene.AddMesh("Cylinder", {-3.0f, 0.2f, 9.5f}, {0.4f, 0.85f, 1.0f}, {1.4f, 0.2f, 1.4f}).Smoothness = 0.6f;

  const Vec3 trees[] = {{-6.5f, 0, 2}, {-7.5f, 0, 8},  {-6.0f, 0, 13}, {6.3f, 0, 3},   {7.2f, 0, 9},
                        {6.0f, 0, 15}, {-8.0f, 0, 19}, {8.0f, 0, 21},  {-5.5f, 0, -3}, {5.5f, 0, -2}};
  for (size_t i = 0; i < std::size(trees); ++i) {
    // The scale cycles through 1.3, 1.45 and 1.6, so that trees sharing one model do not look
    // alike.
    MeshRenderer& tree = scene.AddMesh("models/tree.obj", trees[i], Color::White(), Vec3(1.3f + 0.15f * (i % 3)));
    tree.GetTransform().SetRotation(Math::Euler(0, 47.0f * static_cast<float>(i), 0));
  }

  Demo out = demo;
  const Vec3 middle = demo.Player + Vec3(0, 1.0f, 0);
  // Follows the sun's ray from the player's middle down to the track top at 0.1. The middle is at
  // y = 1.1, so the drop is 1.0; per unit of drop the ray moves -0.45 in x and 0.35 in z, which
  // puts the shadow at (-0.45, 0.1, 1.85).
  out.PlayerShadow = middle + sunDirection * ((middle.y - 0.1f) / -sunDirection.y);
  return out;
}

TEST(DemoSceneTest, APortraitFrameShowsSkyGroundRunnersAndShadows) {
  // Declared before the renderer, so the context is created first and destroyed last.
  GlContext gl;
  RM_ASSERT_GL(gl);
  // Models come the way the game gets them: the program's content through its asset cache.
  RegisterRenderTypes();
  InstallContentAssets(ProgramContent());
  Renderer renderer;
  // Starts before the scene is built and drawn, so that an error logged by either, such as for a
  // model that cannot be loaded, is counted at the end.
  Log::ScopedCapture log;
  RenderScene scene;
  const Demo demo = BuildDemo(scene);
  renderer.Render(scene.World, Camera::DefaultPixelWidth, Camera::DefaultPixelHeight);
  const Image image = renderer.ReadPixels();
  ASSERT_EQ(image.Width, 540);
  ASSERT_EQ(image.Height, 960);

  TempDir dir;
  ASSERT_TRUE(renderer.SaveScreenshot(dir / "demo.png"));
  // A rough floor on the file size: a blank picture of one colour would compress to far less.
  EXPECT_GT(std::filesystem::file_size(dir / "demo.png"), 10000u);
  if (const char* keep = std::getenv("RM_RENDER_DEMO")) renderer.SaveScreenshot(keep);

  const Camera& camera = *Camera::Main();
  // Reads the pixel where a world point lands. A point outside the picture fails the test and
  // gives a clear colour, so the image is not indexed out of range.
  auto at = [&](const Vec3& world) {
    const Vec3 p = camera.WorldToScreenPoint(world);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    const bool inside = x >= 0 && y >= 0 && x < image.Width && y < image.Height;
    EXPECT_TRUE(inside) << "(" << world.x << ", " << world.y << ", " << world.z << ") is out of the picture";
    return inside ? image.At(x, y) : Color::Clear();
  };
  // Rows count from the bottom, so 955 of 960 is just under the top edge, where this view shows
  // sky.
  const Color sky = image.At(270, 955);
  EXPECT_GT(sky.b, 0.8f) << Describe(sky);
  EXPECT_GT(sky.b, sky.r) << Describe(sky);
  // At x = -4.4 this is beyond the border's outer edge at -3.9, so it shows the ground plane and
  // not the track.
  const Color grass = at({-4.4f, 0, 9.0f});
  EXPECT_GT(grass.g, grass.r) << Describe(grass);
  EXPECT_GT(grass.g, grass.b) << Describe(grass);
  // Shifted 0.3 towards the camera, which looks from behind. The carried planks are there too, but
  // they are red as well and meet the same ratio.
  const Color body = at(demo.Player + Vec3(0, 1.0f, -0.3f));
  EXPECT_GT(body.r, body.g * 1.4f) << "the player is red: " << Describe(body);
  const Color shadow = at(demo.PlayerShadow);
  const Color open = at(demo.OpenGround);
  // Both places lie on the track top, so they share one surface colour and the difference in
  // brightness comes from the shadow.
  EXPECT_LT(Luminance(shadow), Luminance(open) * 0.85f) << Describe(shadow) << " vs " << Describe(open);
  EXPECT_GT(Luminance(shadow), 0.25f) << "shadows stay soft and bright";

  EXPECT_EQ(log->Count(LogLevel::Error), 0u);
  const RenderStats& stats = renderer.StatsLastFrame();
  // The scene repeats a few meshes many times. Drawing each object on its own would need about as
  // many calls as objects, so staying under half shows that they are grouped.
  EXPECT_LT(stats.DrawCalls, stats.Objects / 2) << "repeated meshes share draws";
  std::printf("demo: %d objects, %d draw calls (%d into the shadow map), %d triangles\n", stats.Objects,
              stats.DrawCalls, stats.ShadowDrawCalls, stats.Triangles);
}

}  // namespace
}  // namespace Tests
