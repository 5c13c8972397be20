// A whole windowed frame of the busiest shipped level (see RaceRun.h) on the
// offscreen window while the autoplay bot races: everything a headless frame
// does, then the draw (shadows, particles, the race HUD) and the swap. Reports
// the frame's draw calls, the figure instancing keeps down, and the frame time on
// this machine's GL (a software one without a GPU). Each run is the real program
// in a child process with a fresh data folder whose level counter makes that
// level the first one played.
#include <benchmark/benchmark.h>

#include "bench/RaceRun.h"
#include "engine/render/Renderer.h"
#include "game/race/RaceComponents.h"

namespace {

using RaceBench::Percentile;

// Frames of play skipped before measuring: the start, the first sprint, meshes uploaded.
constexpr int WarmUpFrames = 120;
constexpr size_t MeasuredFrames = 600;

// One measured frame.
struct Sample {
  double FrameUs = 0.0;
  int DrawCalls = 0;
  int ShadowDrawCalls = 0;
  int Objects = 0;
  int Batches = 0;
};

struct RunResult {
  std::vector<Sample> Frames;
  int Characters = 0;
  int Planks = 0;
};

// The program with its offscreen window, in this (child) process.
void Play(const RaceBench::fs::path& dir, uint64_t seed, const RaceBench::fs::path& out) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Engine::ProgramOptions options;
  options.Seed = seed;
  RunResult result;
  RaceBench::PlayLevel(
      dir, options, RaceBench::BusiestLevelCounter, WarmUpFrames, MeasuredFrames,
      [&](Engine::Ecs::World& world) {
        result.Characters = world.GetFilter<Engine::Ecs::Inc<Character>>().Count();
        result.Planks = world.GetFilter<Engine::Ecs::Inc<Plank>>().Count();
      },
      [&](Engine::Application& app, double us) {
        if (app.GetRenderer() == nullptr) return;
        const Engine::RenderStats& stats = app.GetRenderer()->StatsLastFrame();
        result.Frames.push_back(
            {us, app.GetRenderer()->DrawCallsLastFrame(), stats.ShadowDrawCalls, stats.Objects, stats.Batches});
      });
  std::ofstream file(out, std::ios::trunc);
  file << result.Characters << ' ' << result.Planks << ' ' << result.Frames.size() << '\n';
  for (const Sample& s : result.Frames)
    file << s.FrameUs << ' ' << s.DrawCalls << ' ' << s.ShadowDrawCalls << ' ' << s.Objects << ' ' << s.Batches << '\n';
}

bool RunChild(uint64_t seed, RunResult& result, std::string& error) {
  return RaceBench::RunInChild(
      "race_draw_bench", [seed](const auto& dir, const auto& out) { Play(dir, seed, out); },
      [&](std::ifstream& file) {
        size_t count = 0;
        if (!(file >> result.Characters >> result.Planks >> count)) return false;
        result.Frames.resize(count);
        for (Sample& s : result.Frames) file >> s.FrameUs >> s.DrawCalls >> s.ShadowDrawCalls >> s.Objects >> s.Batches;
        return true;
      },
      error);
}

void WindowedRaceFrame(benchmark::State& state) {
  std::vector<double> frameUs;
  std::vector<int> drawCalls;
  std::vector<int> shadowDrawCalls;
  std::vector<int> objects;
  std::vector<int> batches;
  RunResult last;
  uint64_t seed = 1;
  for (auto _ : state) {
    RunResult run;
    std::string error;
    if (!RunChild(seed++, run, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (run.Frames.empty()) {
      state.SkipWithError("no frames of play were measured");
      return;
    }
    double sum = 0.0;
    for (const Sample& s : run.Frames) {
      sum += s.FrameUs;
      frameUs.push_back(s.FrameUs);
      drawCalls.push_back(s.DrawCalls);
      shadowDrawCalls.push_back(s.ShadowDrawCalls);
      objects.push_back(s.Objects);
      batches.push_back(s.Batches);
    }
    state.SetIterationTime(sum / static_cast<double>(run.Frames.size()) * 1e-6);
    last = run;
  }
  state.counters["draw_calls_median"] = Percentile(drawCalls, 50.0);
  state.counters["draw_calls_max"] = Percentile(drawCalls, 100.0);
  state.counters["shadow_draw_calls_median"] = Percentile(shadowDrawCalls, 50.0);
  state.counters["objects_median"] = Percentile(objects, 50.0);
  state.counters["batches_median"] = Percentile(batches, 50.0);
  state.counters["frame_median_us"] = Percentile(frameUs, 50.0);
  state.counters["frame_p99_us"] = Percentile(frameUs, 99.0);
  state.counters["frames"] = static_cast<double>(frameUs.size());
  state.counters["characters"] = last.Characters;
  state.counters["planks"] = last.Planks;
}
// Each iteration is one run with the next seed; its time is the mean frame of that run.
BENCHMARK(WindowedRaceFrame)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
