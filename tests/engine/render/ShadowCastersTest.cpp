// Which objects go into the shadow map: the sweep of a caster along the light
// against the shadowed view, the quality's smallest caster, and the checks of
// a quality level's values.
#include <gtest/gtest.h>

#include "engine/render/Frustum.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GlContext.h"

namespace Tests {
namespace {

using namespace Engine;

// At depth 20 a 60 degree view reaches about 11.5 up and down, so a sphere of radius 1 at y = 40
// is well outside. The third argument of the sweep is the whole path of the shadow, not a unit
// direction: -80 carries the sphere from y = 40 down to y = -40, straight through the view, while
// +80 takes it further up to 120.
TEST(ShadowCasters, ASweptSphereMeetsTheViewOnlyWhereItsShadowCanLand) {
  // Looking along +z from the origin, 1 to 50 units deep.
  const Mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 1.0f, 50.0f) *
                              glm::lookAtLH(Vec3(0.0f), Vec3(0, 0, 1), Vec3(0, 1, 0));
  const Frustum view(viewProjection);
  const Vec3 above(0, 40, 20);  // high over the view, not in it
  EXPECT_FALSE(view.IntersectsSphere(above, 1.0f));
  EXPECT_TRUE(view.IntersectsSweptSphere(above, 1.0f, Vec3(0, -80, 0))) << "its shadow falls into the view";
  EXPECT_FALSE(view.IntersectsSweptSphere(above, 1.0f, Vec3(0, 80, 0))) << "a light from below throws it away";
  // The sweep moves along y alone, so a sphere at z = -20 stays behind the camera for the whole
  // path.
  EXPECT_FALSE(view.IntersectsSweptSphere(Vec3(0, 0, -20), 1.0f, Vec3(0, -80, 0))) << "behind the camera";
  // A zero sweep has no direction, and has to give the same answer as the plain sphere test.
  EXPECT_TRUE(view.IntersectsSweptSphere(Vec3(0, 0, 20), 1.0f, Vec3(0)));
}

TEST(ShadowCasters, CastersTooSmallForTheMapAreLeftOut) {
  GlContext gl;
  RM_ASSERT_GL(gl);
  // The same scene is drawn with the limit off (0) and on (6), so the difference in casters comes
  // from this option alone.
  for (const float minTexels : {0.0f, 6.0f}) {
    RendererOptions options;
    options.ShadowMapSize = 512;
    options.ShadowMinCasterTexels = minTexels;
    Renderer renderer(options);
    RenderScene scene;
    scene.AddCamera({0, 20, -20}, {0, 0, 0});
    scene.AddSun({0.2f, -1, 0.3f});
    scene.AddMesh("Box", {0, 0, 0}, Color::White(), Vec3(4.0f));
    // Same mesh and light as the big box, but a side 80 times smaller, so size is what separates
    // the two.
    scene.AddMesh("Box", {3, 0, 0}, Color::White(), Vec3(0.05f));
    renderer.Render(scene.World, kWidth, kHeight);
    // The limit concerns the shadow map alone: the small box is still drawn in the view in both
    // runs.
    EXPECT_EQ(renderer.StatsLastFrame().Objects, 2);
    EXPECT_EQ(renderer.StatsLastFrame().ShadowCasters, minTexels > 0.0f ? 1 : 2) << minTexels;
  }
}

TEST(ShadowCasters, QualityValuesOutsideWhatTheRendererTakesAreNamed) {
  struct Case {
    int Samples;
    int MapSize;
    float Distance;
    const char* Problem;  // empty: fine
  };
  // The first two rows are accepted, and zero is allowed for both samples and map size. The others
  // each expect one field to be named. 1000 is not a power of two; 8192 is one but is still
  // refused, so the size also has an upper limit.
  const Case cases[] = {{4, 2048, 45.0f, ""},
                        {0, 0, 10.0f, ""},
                        {3, 1024, 40.0f, "MsaaSamples"},
                        {2, 1000, 40.0f, "ShadowMapSize"},
                        {2, 8192, 40.0f, "ShadowMapSize"},
                        {2, 1024, 0.0f, "ShadowDistance"}};
  for (const Case& c : cases) {
    // A fresh object per case, so fields not set here keep their defaults. Those must be
    // acceptable too, or the rows expecting an empty string would fail.
    RenderQuality q;
    q.MsaaSamples = c.Samples;
    q.ShadowMapSize = c.MapSize;
    q.ShadowDistance = c.Distance;
    const std::string problems = q.Problems();
    if (*c.Problem == '\0') {
      EXPECT_EQ(problems, "") << c.Samples << " " << c.MapSize;
    } else {
      // Looks for the field's name inside the text, so the wording around it is free to change.
      EXPECT_NE(problems.find(c.Problem), std::string::npos) << problems;
    }
  }
  // Unlike samples and map size, zero is not accepted for the filter taps.
  for (const int taps : {0, 5}) {
    RenderQuality q;
    q.ShadowFilterTaps = taps;
    EXPECT_NE(q.Problems().find("ShadowFilterTaps"), std::string::npos) << taps;
  }
  EXPECT_EQ(RenderQuality::PathOf(RenderQuality::DefaultName), "settings/render_quality/phone.json");
}

}  // namespace
}  // namespace Tests
