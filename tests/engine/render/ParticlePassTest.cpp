// Particle billboards drawn offscreen: colours at known pixels, depth against
// the opaque world, back-to-front order, and a showcase of the effect presets
// around animated runners, written where RM_PARTICLE_DEMO names a file.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/anim/AnimationFiles.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/CharacterRenderer.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/GlContext.h"
#include "tests/support/TempDir.h"

namespace Tests {
namespace {

using namespace Engine;

// Places one motionless particle exactly at `at`. Equal minimum and maximum values leave nothing
// to chance, zero radius and speed keep it on the spot, and with PlayOnAwake off the explicit Emit
// is what creates it.
ParticleEffect& AddStill(RenderScene& scene, const Vec3& at, const Color& color, float size) {
  SceneObject& o = scene.World.CreateObject("Fx");
  o.GetTransform().SetPosition(at);
  ParticleEffect& e = o.AddComponent<ParticleEffect>();
  e.PlayOnAwake = false;
  e.SpeedMin = e.SpeedMax = 0.0f;
  e.Radius = 0.0f;
  e.LifetimeMin = e.LifetimeMax = 10.0f;
  e.SizeMin = e.SizeMax = size;
  e.StartColorA = e.StartColorB = color;
  e.Emit(1);
  return e;
}

// The camera looks along +z from z = -6. The line from it to the second particle, at x = 1.5 and z
// = 2, crosses the wall near x = 1.1, well within the wall's 0.75 to 2.25, so the particle's
// centre must be hidden.
TEST(ParticlePassTest, BillboardsShowTheirColourAndHideBehindTheWorld) {
  GlContext gl(GlContext::Api::Core33, kWidth, kHeight);
  RM_ASSERT_GL(gl);
  Renderer renderer;
  auto pass = std::make_unique<ParticlePass>();
  // Taken before the move, since `pass` is null afterwards. The pass itself stays where it is, now
  // owned by the renderer, so the reference holds as long as the renderer lives.
  ParticlePass& particles = *pass;
  renderer.AddPass(std::move(pass));

  RenderScene scene;
  FlatLight(scene);
  Camera& camera = scene.AddCamera({0, 1, -6}, {0, 1, 0});
  scene.AddMesh("Box", {1.5f, 1, 0}, {0.2f, 0.3f, 0.9f}, {1.5f, 1.5f, 0.2f});  // a wall in front of the second
  AddStill(scene, {-1.2f, 1, 0}, {0.9f, 0.2f, 0.2f}, 1.0f);
  AddStill(scene, {1.5f, 1, 2}, {0.2f, 0.9f, 0.2f}, 1.0f);

  renderer.Render(scene.World, kWidth, kHeight);
  // Kept as the baseline for the empty frame at the end of the test.
  const int withParticles = renderer.DrawCallsLastFrame();
  // Both are counted, the hidden one too: the wall hides it by depth when pixels are drawn, not
  // when particles are gathered.
  EXPECT_EQ(particles.LastParticleCount(), 2);
  const Image image = renderer.ReadPixels();

  const Vec2 red = PixelOf(camera, {-1.2f, 1, 0});
  const Color core = image.At(static_cast<int>(red.x), static_cast<int>(red.y));
  EXPECT_GT(core.r, 0.85f);
  EXPECT_LT(core.g, 0.45f);
  // The sprite is round and soft: well outside its radius the sky shows through untouched.
  const Color outside = image.At(static_cast<int>(red.x) - 45, static_cast<int>(red.y) + 45);
  EXPECT_GT(outside.b, outside.r + 0.1f);

  const Vec2 hidden = PixelOf(camera, {1.5f, 1, 2});
  EXPECT_TRUE(PixelNear(image, static_cast<int>(hidden.x), static_cast<int>(hidden.y), {0.2f, 0.3f, 0.9f}, 0.08f));

  // Without live particles the pass draws nothing.
  for (ParticleEffect* e : scene.World.FindComponents<ParticleEffect>()) e->Clear();
  // Exactly one call fewer shows two things: both particles had shared a single draw call, and an
  // empty list issues none.
  renderer.Render(scene.World, kWidth, kHeight);
  EXPECT_EQ(renderer.DrawCallsLastFrame(), withParticles - 1);
}

TEST(ParticlePassTest, TheShaderBuildsAndDrawsOnGles) {
  GlContext gl(GlContext::Api::Es30, kWidth, kHeight);
  RM_ASSERT_GL(gl);
  // Starts before the renderer and the pass are created, so errors logged while shaders are built
  // are captured as well as those from drawing.
  Log::ScopedCapture log;
  Renderer renderer;
  auto pass = std::make_unique<ParticlePass>();
  ParticlePass& particles = *pass;
  renderer.AddPass(std::move(pass));
  RenderScene scene;
  FlatLight(scene);
  Camera& camera = scene.AddCamera({0, 1, -6}, {0, 1, 0});
  AddStill(scene, {0, 1, 0}, {0.9f, 0.2f, 0.2f}, 1.0f);
  renderer.Render(scene.World, kWidth, kHeight);
  EXPECT_FALSE(log->Contains(LogLevel::Error, ""));
  EXPECT_EQ(particles.LastParticleCount(), 1);
  const Vec2 at = PixelOf(camera, {0, 1, 0});
  EXPECT_GT(renderer.ReadPixels().At(static_cast<int>(at.x), static_cast<int>(at.y)).r, 0.85f);
}

// Needs no GL context, as Collect only reads the scene. The view starts at the origin and looks
// along +z, so a particle's z is its depth. They are added as 2, 9, 5 and must come back as 9, 5,
// 2: blended sprites have to be painted from back to front, or nearer ones would not cover farther
// ones properly.
TEST(ParticlePassTest, CollectSortsFarthestFirstAndSkipsInvisibleOnes) {
  RenderScene scene;
  AddStill(scene, {0, 0, 2}, Color::White(), 0.5f);
  AddStill(scene, {0, 0, 9}, Color::White(), 0.5f);
  AddStill(scene, {0, 0, 5}, Color::White(), 0.5f);
  AddStill(scene, {0, 0, 4}, Color(1, 1, 1, 0), 0.5f);  // fully faded
  AddStill(scene, {0, 0, -3}, Color::White(), 0.5f);    // behind the camera
  const auto list = ParticlePass::Collect(scene.World, {0, 0, 0}, {0, 0, 1});
  ASSERT_EQ(list.size(), 3u);
  EXPECT_FLOAT_EQ(list[0].Position.z, 9.0f);
  EXPECT_FLOAT_EQ(list[1].Position.z, 5.0f);
  EXPECT_FLOAT_EQ(list[2].Position.z, 2.0f);
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed load
// therefore still returns null, and callers must assert on the result before using it.
std::shared_ptr<const Prefab> LoadPrefab(const std::string& path) {
  auto prefab = Assets().Load<Prefab>(path);
  EXPECT_NE(prefab, nullptr) << path;
  return prefab;
}

TEST(ParticlePassTest, PresetsAroundAnimatedRunnersMakeALivelyPicture) {
  GlContext gl(GlContext::Api::Core33, Camera::DefaultPixelWidth, Camera::DefaultPixelHeight);
  RM_ASSERT_GL(gl);
  // Component types and the asset source are set up before the first load below, which reads
  // prefabs and a controller from the program's content.
  RegisterRenderTypes();
  RegisterAnimTypes();
  RegisterFxTypes();
  InstallContentAssets(ProgramContent());
  // A fixed seed makes the random parts of the effects repeat from run to run, so the pixel checks
  // at the end see the same picture.
  Random::Seed(7);
  Renderer renderer;
  renderer.AddPass(std::make_unique<ParticlePass>());
  // In place before the content is loaded, so the check after the warm-up covers loading and
  // instantiating too.
  Log::ScopedCapture log;

  RenderScene scene;
  scene.AddSettings();
  Camera& camera = scene.AddCamera({0, 6.5f, -7.5f}, {0, 1.2f, 3.0f}, 55.0f);
  scene.AddSun(Math::Normalize(Vec3(-0.45f, -1.0f, 0.35f)), 1.05f);
  scene.AddMesh("Plane", {0, 0, 10}, {0.56f, 0.83f, 0.55f}, Vec3(8.0f));
  scene.AddMesh("Box", {0, 0.05f, 6}, {0.99f, 0.88f, 0.66f}, {7.0f, 0.1f, 24.0f});

  auto controller = Assets().Load<AnimatorController>("animations/runner.controller.json");
  ASSERT_NE(controller, nullptr);
  auto runnerPrefab = LoadPrefab("prefabs/runner.json");
  ASSERT_NE(runnerPrefab, nullptr);
  // One copy of the runner prefab: where it stands, its turn about the vertical axis, its tint,
  // and the controller state it plays.
  struct Runner {
    Vec3 At;
    float Heading;
    Color Tint;
    const char* State;
  };
  const Runner runners[] = {{{-1.6f, 0.1f, 0.5f}, 15.0f, {1.0f, 0.33f, 0.3f}, "Run"},
                            {{1.7f, 0.1f, 1.5f}, -20.0f, {0.25f, 0.55f, 1.0f}, "Carry"},
                            {{0.2f, 0.1f, 6.0f}, 180.0f, {1.0f, 0.8f, 0.2f}, "Dance"}};
  // The runners share one prefab and one controller, while each gets its own Animator, so they can
  // play different states at once.
  for (const Runner& r : runners) {
    SceneObject& o = runnerPrefab->Instantiate(scene.World);
    o.GetTransform().SetPosition(r.At);
    o.GetTransform().SetRotation(Math::Euler(0, r.Heading, 0));
    o.GetComponent<CharacterRenderer>()->SetColor(r.Tint);
    Animator& a = o.AddComponent<Animator>();
    a.SetController(controller);
    a.Play(r.State, 0, 0.3f);
  }

  // Warmup is the time in seconds to simulate before the picture is taken. It differs per effect,
  // since a short burst would be over by the time a steady jet has reached its height.
  struct Fx {
    const char* Prefab;
    Vec3 At;
    float Warmup;
  };
  const Fx effects[] = {{"prefabs/fx_water_jet.json", {-2.3f, 0.1f, 7.0f}, 1.5f},
                        {"prefabs/fx_fireworks.json", {1.8f, 5.0f, 9.0f}, 0.55f},
                        {"prefabs/fx_boost_trail.json", {-1.6f, 0.6f, 0.3f}, 0.6f},
                        {"prefabs/fx_dust.json", {1.7f, 0.15f, 1.3f}, 0.15f},
                        {"prefabs/fx_pickup_sparkle.json", {0.2f, 1.2f, 3.0f}, 0.12f}};
  for (const Fx& f : effects) {
    auto prefab = LoadPrefab(f.Prefab);
    ASSERT_NE(prefab, nullptr);
    SceneObject& o = prefab->Instantiate(scene.World);
    o.GetTransform().SetPosition(f.At);
    ParticleEffect& e = *o.GetComponent<ParticleEffect>();
    e.Play();
    // Steps by hand at 60 per second, as no game loop runs here: 1.5 seconds for the jet is about
    // 90 steps, 0.15 for the dust about 9. The particles must still be alive afterwards, or the
    // effect would be missing from the picture.
    for (float t = 0.0f; t < f.Warmup; t += 1.0f / 60.0f) e.Simulate(1.0f / 60.0f);
    EXPECT_GT(e.ParticleCount(), 0) << f.Prefab;
  }
  // Moves the animators on once so the runners are posed for the frame. The effects have already
  // had their time in the loop above.
  Animator::UpdateAll(scene.World, 0.1f, 0.1f);
  EXPECT_FALSE(log->Contains(LogLevel::Error, "")) << "content should load cleanly";

  renderer.Render(scene.World, Camera::DefaultPixelWidth, Camera::DefaultPixelHeight);
  TempDir dir;
  // The save is tested on every run with a file in the temporary folder; the copy to keep is
  // written only when the variable is set.
  ASSERT_TRUE(renderer.SaveScreenshot(dir / "particles.png"));
  if (const char* keep = std::getenv("RM_PARTICLE_DEMO")) renderer.SaveScreenshot(keep);
  const Image image = renderer.ReadPixels();

  // The geyser's column reads as bright water, bluer than the grass behind it.
  const Vec3 jet = camera.WorldToScreenPoint({-2.3f, 3.0f, 7.0f});
  const Color water = image.At(static_cast<int>(jet.x), static_cast<int>(jet.y));
  EXPECT_GT(water.b, 0.8f);
  EXPECT_GT(water.b, water.r);
}

}  // namespace
}  // namespace Tests
