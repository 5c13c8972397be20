// Cost of a drawn frame on the offscreen context (Mesa's software renderer on
// machines without a GPU): a busy race scene of many planks, steps and runners
// at the phone's portrait size, with shadows and multisampling on and off, and
// how many draw calls instancing leaves.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/Window.h"
#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Engine;

MeshRenderer& Add(Scene& scene, const std::string& mesh, const Vec3& position, const Vec3& scale, const Color& color) {
  SceneObject& o = scene.CreateObject(mesh);
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetLocalScale(scale);
  MeshRenderer& r = o.AddComponent<MeshRenderer>();
  r.Mesh = mesh;
  r.Color = color;
  return r;
}

// `planks` free planks over a 12 x 40 course, ten runners of seven parts, a staircase of 30 steps.
void BuildRace(Scene& scene, int planks) {
  SceneObject& cameraObject = scene.CreateObject("Camera");
  cameraObject.GetTransform().SetPosition({0, 9, -8});
  cameraObject.GetTransform().LookAt({0, 0, 5});
  cameraObject.AddComponent<Camera>().FieldOfView = 55.0f;
  SceneObject& sun = scene.CreateObject("Sun");
  sun.GetTransform().SetRotation(Math::LookRotation({-0.45f, -1.0f, 0.35f}));
  sun.AddComponent<Light>();
  Add(scene, "Plane", {0, 0, 20}, Vec3(12), {0.56f, 0.83f, 0.55f});
  for (int i = 0; i < planks; ++i) {
    const float x = static_cast<float>((i * 37) % 120) / 10.0f - 6.0f;
    const float z = static_cast<float>((i * 53) % 400) / 10.0f;
    Add(scene, "Box", {x, 0.1f, z}, {1.1f, 0.2f, 0.45f}, {1.0f, 0.72f, 0.38f});
  }
  for (int step = 0; step < 30; ++step) {
    Add(scene, "Box", {0, 0.25f + 0.45f * static_cast<float>(step), 20.0f + 0.9f * static_cast<float>(step)},
        {4, 0.5f, 1}, {0.25f, 0.55f, 1.0f});
  }
  for (int runner = 0; runner < 10; ++runner) {
    const Vec3 at(static_cast<float>(runner % 5) * 2.0f - 4.0f, 0, static_cast<float>(runner / 5) * 6.0f + 2.0f);
    const Color team(0.2f + 0.08f * static_cast<float>(runner), 0.5f, 0.9f);
    Add(scene, "Capsule", at + Vec3(0, 0.95f, 0), {0.55f, 0.42f, 0.5f}, team);
    Add(scene, "Sphere", at + Vec3(0, 1.62f, 0), Vec3(0.62f), team);
    for (float side : {-1.0f, 1.0f}) {
      Add(scene, "Capsule", at + Vec3(side * 0.36f, 1.0f, 0), {0.15f, 0.24f, 0.15f}, team);
      Add(scene, "Capsule", at + Vec3(side * 0.15f, 0.33f, 0), {0.18f, 0.26f, 0.18f}, team);
      Add(scene, "Sphere", at + Vec3(side * 0.12f, 1.68f, 0.27f), {0.1f, 0.13f, 0.06f}, {0.1f, 0.1f, 0.1f});
    }
  }
}

void DrawRaceFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  std::unique_ptr<Window> window = Window::Open({}, &error);
  if (window == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameClock clock;
  {
    Scene scene(clock);
    BuildRace(scene, static_cast<int>(state.range(0)));
    scene.FindComponents<Light>().front()->Shadows = state.range(1) != 0;
    Renderer renderer({.Samples = static_cast<int>(state.range(2))});
    for (auto _ : state) {
      renderer.Render(scene, Camera::DefaultPixelWidth, Camera::DefaultPixelHeight);
      // Waits for the frame to finish, as a swap would.
      benchmark::DoNotOptimize(renderer.ReadPixels().Rgba.data());
    }
    const RenderStats& stats = renderer.StatsLastFrame();
    state.counters["objects"] = stats.Objects;
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["triangles"] = stats.Triangles;
  }
}
BENCHMARK(DrawRaceFrame)
    ->ArgNames({"planks", "shadows", "samples"})
    ->Args({100, 1, 4})
    ->Args({1000, 1, 4})
    ->Args({1000, 0, 4})
    ->Args({1000, 1, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
