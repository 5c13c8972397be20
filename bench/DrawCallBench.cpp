// A whole drawn frame of the start scene (course, runner rigs, planks, stairs,
// trees, a water jet, the title UI) on the offscreen window at the phone's
// portrait size: the scene's per-frame work, animators, particles and the
// camera brain, then the draw with the particle and UI passes, as the program
// runs it. Reports the frame's draw calls, the figure instancing keeps down.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneLoading.h"
#include "engine/core/Clock.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPass.h"
#include "engine/scene/Scene.h"
#include "engine/vcam/CameraBrain.h"
#include "game/frame/AppStartup.h"
#include "game/game_flow/GameTypes.h"

namespace {

using namespace Engine;

constexpr float Dt = 1.0f / 60.0f;

void DrawStartSceneFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::string error;
  std::unique_ptr<Window> window = Window::Open({}, &error);
  if (window == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The start scene holds the game's start-up components beside the engine's.
  RegisterEngineTypes();
  Modules::RegisterGameTypes();
  auto content = std::make_shared<const ContentRoot>(ContentRoot::DefaultFolder());
  // The program's own asset cache: the renderer finds models through it.
  InstallContentAssets(content);
  GameClock clock;
  {
    Scene scene(clock);
    if (!BuildSceneFromFile(scene, *content, "scenes/start.json")) {
      state.SkipWithError("scenes/start.json cannot be read");
      return;
    }
    // The scene is drawn here, not played: nothing is to load the game scene.
    for (auto* startup : scene.FindComponents<Modules::Root::AppStartup>()) scene.Destroy(*startup);
    Renderer renderer({.Samples = static_cast<int>(state.range(0))});
    renderer.AddPass(std::make_unique<ParticlePass>());
    renderer.AddPass(std::make_unique<UiPass>());
    const int width = Camera::DefaultPixelWidth;
    const int height = Camera::DefaultPixelHeight;
    for (Camera* camera : Camera::AllCameras()) camera->SetPixelSize(width, height);
    auto frame = [&] {
      clock.Tick(Dt);
      scene.RunUpdate();
      scene.RunRoutinesAndTweens();
      Animator::UpdateAll(scene, Dt, Dt);
      ParticleEffect::UpdateAll(scene, Dt);
      CameraBrain::UpdateAll(Dt);
      renderer.Render(scene, width, height);
      // Waits for the frame to finish, as a swap would.
      benchmark::DoNotOptimize(renderer.ReadPixels().Rgba.data());
      scene.EndOfFrame();
    };
    // The first frames build the font atlas and upload meshes; the jet fills up.
    for (int i = 0; i < 30; ++i) frame();
    for (auto _ : state) frame();
    const RenderStats& stats = renderer.StatsLastFrame();
    state.counters["DrawCallsLastFrame"] = renderer.DrawCallsLastFrame();
    state.counters["shadow_draw_calls"] = stats.ShadowDrawCalls;
    state.counters["objects"] = stats.Objects;
    state.counters["triangles"] = stats.Triangles;
  }
}
BENCHMARK(DrawStartSceneFrame)->ArgName("samples")->Arg(4)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
