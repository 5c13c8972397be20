// Drawing through a real offscreen GL context: colours land where the camera
// says, light and shadow behave, see-through surfaces blend, textures show the
// right way round.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureLibrary.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using namespace Engine;

TEST(DrawingTest, SurfacesShowTheirColoursWhereTheCameraPutsThem) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  Renderer renderer;
  ASSERT_TRUE(renderer.IsReady());
  RenderScene scene;
  FlatLight(scene);
  Camera& camera = scene.AddCamera({0, 0, -10}, {0, 0, 0});
  const Color red{0.9f, 0.2f, 0.1f}, blue{0.1f, 0.5f, 0.9f}, green{0.3f, 0.8f, 0.3f};
  scene.AddMesh("Box", {-1.5f, 0, 0}, red);
  scene.AddMesh("Sphere", {1.5f, 0, 0}, blue, Vec3(2.0f));
  scene.AddMesh("Capsule", {0, 2.5f, 0}, green, Vec3(0.5f));

  renderer.Render(scene.World, kWidth, kHeight);
  EXPECT_EQ(camera.PixelWidth(), kWidth);
  const Image image = renderer.ReadPixels();
  ASSERT_EQ(image.Width, kWidth);
  ASSERT_EQ(image.Height, kHeight);

  const Vec2 box = PixelOf(camera, {-1.5f, 0, -0.5f});
  const Vec2 sphere = PixelOf(camera, {1.5f, 0, -1.0f});
  const Vec2 capsule = PixelOf(camera, {0, 2.5f, -0.25f});
  EXPECT_LT(box.x, kWidth / 2) << "+x is to the right, so the box at -x is on the left";
  EXPECT_GT(capsule.y, kHeight / 2) << "+y is up the screen";
  EXPECT_TRUE(PixelNear(image, static_cast<int>(box.x), static_cast<int>(box.y), red, 0.02f));
  EXPECT_TRUE(PixelNear(image, static_cast<int>(sphere.x), static_cast<int>(sphere.y), blue, 0.02f));
  EXPECT_TRUE(PixelNear(image, static_cast<int>(capsule.x), static_cast<int>(capsule.y), green, 0.02f));
  // Around them, the sky: between its horizon and top colours.
  const RenderSettings sky;
  const Color top = image.At(kWidth / 2, kHeight - 1);
  EXPECT_GT(top.b, top.r);
  EXPECT_LE(top.r, sky.SkyHorizonColor.r + 0.02f);
  EXPECT_GE(top.r, sky.SkyTopColor.r - 0.02f);
}

TEST(DrawingTest, SunlightShadeAndShadowOnTheGround) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  Renderer renderer;
  RenderScene scene;
  RenderSettings& env = scene.AddSettings();
  env.Fog = false;
  Camera& camera = scene.AddCamera({0, 9, -12}, {0, 0, 1});
  const Vec3 sunDirection = Math::Normalize(Vec3(0.3f, -1.0f, 0.6f));
  scene.AddSun(sunDirection);
  const Color grass{0.55f, 0.8f, 0.45f}, red{0.9f, 0.2f, 0.15f};
  scene.AddMesh("Plane", {0, 0, 0}, grass, Vec3(4.0f));
  scene.AddMesh("Box", {0, 1.5f, 0}, red, Vec3(1.0f, 3.0f, 1.0f));

  renderer.Render(scene.World, kWidth, kHeight);
  const Image image = renderer.ReadPixels();

  // The box's shadow falls where the sun's rays through its middle meet the ground.
  const Vec3 middle(0, 1.5f, 0);
  const Vec3 shadowSpot = middle + sunDirection * (1.5f / -sunDirection.y);
  const Vec2 shadow = PixelOf(camera, shadowSpot);
  const Vec2 lit = PixelOf(camera, {-3.0f, 0, -2.0f});
  const Color inShadow = image.At(static_cast<int>(shadow.x), static_cast<int>(shadow.y));
  const Color inSun = image.At(static_cast<int>(lit.x), static_cast<int>(lit.y));
  EXPECT_LT(Luminance(inShadow), Luminance(inSun) * 0.85f)
      << "shadow " << Describe(inShadow) << ", sunlit " << Describe(inSun);
  EXPECT_GT(Luminance(inShadow), 0.15f) << "soft shadows keep the ambient light";
  EXPECT_GT(inSun.g, inSun.r);
  EXPECT_GT(inSun.g, inSun.b);

  // The box's top faces the sun and its front (towards the camera) faces away: both red, the top brighter.
  const Vec2 top = PixelOf(camera, {0, 3.0f, 0});
  const Vec2 front = PixelOf(camera, {0, 1.0f, -0.5f});
  const Color topColor = image.At(static_cast<int>(top.x), static_cast<int>(top.y));
  const Color frontColor = image.At(static_cast<int>(front.x), static_cast<int>(front.y));
  for (const Color& c : {topColor, frontColor}) {
    EXPECT_GT(c.r, c.g * 1.5f) << Describe(c);
    EXPECT_GT(c.r, c.b * 1.5f) << Describe(c);
  }
  EXPECT_GT(Luminance(topColor), Luminance(frontColor));
  EXPECT_GT(renderer.StatsLastFrame().ShadowDrawCalls, 0);
}

// The filter's taps soften a shadow's edge and change nothing else: a grid of
// four a side and a single tap give the same picture away from the edge.
TEST(DrawingTest, ShadowTapsChangeOnlyTheShadowsEdge) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  auto draw = [](int taps) {
    RendererOptions options;
    options.Samples = 0;
    options.ShadowMapSize = 256;
    options.ShadowFilterTaps = taps;
    Renderer renderer(options);
    EXPECT_TRUE(renderer.IsReady()) << taps << " taps";
    RenderScene scene;
    scene.AddSettings().Fog = false;
    scene.AddCamera({0, 9, -12}, {0, 0, 1});
    scene.AddSun(Math::Normalize(Vec3(0.3f, -1.0f, 0.6f)));
    scene.AddMesh("Plane", {0, 0, 0}, Color{0.55f, 0.8f, 0.45f}, Vec3(4.0f));
    scene.AddMesh("Box", {0, 1.5f, 0}, Color{0.9f, 0.2f, 0.15f}, Vec3(1.0f, 3.0f, 1.0f));
    renderer.Render(scene.World, kWidth, kHeight);
    return renderer.ReadPixels();
  };
  const Image one = draw(1);
  const Image grid = draw(4);
  int changed = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (std::abs(Luminance(one.At(x, y)) - Luminance(grid.At(x, y))) > 0.02f) ++changed;
    }
  }
  EXPECT_GT(changed, 20) << "the grid softens the edge";
  EXPECT_LT(changed, kWidth * kHeight / 50) << "and leaves the rest alone";
}

TEST(DrawingTest, SeeThroughMaterialsBlendOverWhatIsBehind) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  Renderer renderer;
  RenderScene scene;
  FlatLight(scene);
  Camera& camera = scene.AddCamera({0, 0, -10}, {0, 0, 0});
  scene.AddMesh("Box", {0, 0, 2}, {1, 0, 0}, Vec3(3.0f));
  MeshRenderer& glass = scene.AddMesh("Box", {0, 0, -2}, Color::White());
  glass.SetColor({0, 0, 1, 0.5f});
  renderer.Render(scene.World, kWidth, kHeight);
  const Image image = renderer.ReadPixels();
  const Vec2 p = PixelOf(camera, {0, 0, -2.5f});
  const Color c = image.At(static_cast<int>(p.x), static_cast<int>(p.y));
  EXPECT_NEAR(c.r, 0.5f, 0.03f) << Describe(c);
  EXPECT_NEAR(c.g, 0.0f, 0.03f) << Describe(c);
  EXPECT_NEAR(c.b, 0.5f, 0.03f) << Describe(c);
}

TEST(DrawingTest, TexturesAreReadFromContentTheRightWayRound) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  TempDir dir;
  Image texture;
  texture.Width = 2;
  texture.Height = 2;
  // Left column red, right column green; the top right pixel blue.
  texture.Rgba = {255, 0, 0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255};
  ASSERT_TRUE(SavePng(texture, dir / "check.png"));

  Renderer renderer({.Samples = 0});
  renderer.Textures().SetLocator([&](const std::string& path) { return std::optional(dir.Path() / path); });
  RenderScene scene;
  FlatLight(scene);
  Camera& camera = scene.AddCamera({0, 0, -6}, {0, 0, 0});
  scene.AddMesh("Box", {0, 0, 0}, Color::White(), Vec3(2.0f)).Texture = "check.png";
  renderer.Render(scene.World, kWidth, kHeight);
  const Image image = renderer.ReadPixels();
  // The face towards the camera shows the picture as it is: not mirrored, not upside down.
  const auto at = [&](float x, float y) {
    const Vec2 p = PixelOf(camera, {x, y, -1.0f});
    return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  // At texel centres, where the filtering blends nothing in.
  const Color bottomLeft = at(-0.5f, -0.5f), bottomRight = at(0.5f, -0.5f), topRight = at(0.5f, 0.5f);
  EXPECT_GT(bottomLeft.r, 0.9f) << Describe(bottomLeft);
  EXPECT_GT(bottomRight.g, 0.9f) << Describe(bottomRight);
  EXPECT_GT(topRight.b, 0.9f) << Describe(topRight);

  // A texture that is not there logs once and draws untextured.
  Log::ScopedCapture log;
  scene.AddMesh("Box", {0, 0, -2}, {0.9f, 0.9f, 0}, Vec3(0.5f)).Texture = "missing.png";
  renderer.Render(scene.World, kWidth, kHeight);
  renderer.Render(scene.World, kWidth, kHeight);
  EXPECT_EQ(log->Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log->Contains(LogLevel::Error, "missing.png"));
  EXPECT_TRUE(PixelNear(renderer.ReadPixels(), kWidth / 2, kHeight / 2, {0.9f, 0.9f, 0}, 0.02f));
}

}  // namespace
}  // namespace Tests
