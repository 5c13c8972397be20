// Which sky and sun the renderer takes when a scene holds several: the scene's
// own look, and a level loaded into it that brings its own with a higher Priority.
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GlContext.h"

namespace Tests {
namespace {

using namespace Engine;

struct Look {
  Color Sky;     // the pixel at the top of the picture, all sky
  Color Ground;  // the pixel in the middle, on a white floor lit by the sun
};

Look Render(RenderScene& scene) {
  scene.AddCamera({0, 3, -10}, {0, 0, 0});
  scene.AddMesh("Plane", {0, 0, 0}, Color::White(), Vec3(20.0f));
  Renderer renderer;
  renderer.Render(scene.World, kWidth, kHeight);
  const Image image = renderer.ReadPixels();
  return {image.At(kWidth / 2, kHeight - 1), image.At(kWidth / 2, kHeight / 3)};
}

RenderSettings& Sky(RenderScene& scene, const Color& color, int priority) {
  RenderSettings& env = scene.AddSettings();
  env.SkyTopColor = env.SkyHorizonColor = env.SkyBottomColor = env.FogColor = color;
  env.AmbientSkyColor = env.AmbientGroundColor = Color{0.1f, 0.1f, 0.1f, 1.0f};
  env.Fog = false;
  env.Priority = priority;
  return env;
}

Light& Sun(RenderScene& scene, const Color& color, int priority) {
  Light& sun = scene.AddSun(Math::Normalize(Vec3(0.2f, -1.0f, 0.3f)));
  sun.Color = color;
  sun.Shadows = false;
  sun.Priority = priority;
  return sun;
}

const Color kRed{0.9f, 0.15f, 0.1f, 1.0f}, kGreen{0.1f, 0.8f, 0.2f, 1.0f};

TEST(EnvironmentTest, TheHighestPrioritySkyAndSunWinWhateverTheirOrder) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  for (bool higherFirst : {false, true}) {
    SCOPED_TRACE(higherFirst ? "the higher one made first" : "the higher one made last");
    RenderScene scene;
    Sky(scene, higherFirst ? kGreen : kRed, higherFirst ? 1 : 0);
    Sky(scene, higherFirst ? kRed : kGreen, higherFirst ? 0 : 1);
    Sun(scene, higherFirst ? kGreen : kRed, higherFirst ? 2 : 0);
    Sun(scene, higherFirst ? kRed : kGreen, higherFirst ? 0 : 2);
    const Look look = Render(scene);
    EXPECT_GT(look.Sky.g, 0.6f) << Describe(look.Sky);
    EXPECT_LT(look.Sky.r, 0.3f) << Describe(look.Sky);
    EXPECT_GT(look.Ground.g, look.Ground.r * 2.0f) << "lit by the green sun: " << Describe(look.Ground);
  }
}

TEST(EnvironmentTest, EqualPrioritiesKeepTheFirstAndADisabledOneStepsAside) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  {
    RenderScene scene;
    Sky(scene, kRed, 0);
    Sky(scene, kGreen, 0);
    Sun(scene, kRed, 0);
    Sun(scene, kGreen, 0);
    const Look look = Render(scene);
    EXPECT_GT(look.Sky.r, 0.7f) << Describe(look.Sky);
    EXPECT_GT(look.Ground.r, look.Ground.g * 2.0f) << Describe(look.Ground);
  }
  {
    RenderScene scene;
    Sky(scene, kRed, 0);
    Sky(scene, kGreen, 5).SetEnabled(false);
    Sun(scene, kRed, 0);
    Sun(scene, kGreen, 5).SetEnabled(false);
    const Look look = Render(scene);
    EXPECT_GT(look.Sky.r, 0.7f) << "a disabled level sky is not drawn: " << Describe(look.Sky);
    EXPECT_GT(look.Ground.r, look.Ground.g * 2.0f) << Describe(look.Ground);
  }
}

}  // namespace
}  // namespace Tests
