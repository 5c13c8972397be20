// How a headless frame grows with the crowd: a generated course with 12 runners
// and 200 planks (bench/levels/level_scale.json, made by tools/levels/levels.py)
// played by the autoplay bot as the program runs it. Reports the frame's median
// and p99 and the median per character and per plank, in nanoseconds.
// Pin it to one core: taskset -c 3 bench_race_scale
#include <benchmark/benchmark.h>

#include "bench/RaceRun.h"
#include "game/race/RaceComponents.h"

namespace {

using RaceBench::Percentile;

constexpr int WarmUpFrames = 120;
constexpr size_t MeasuredFrames = 1200;

struct RunResult {
  std::vector<double> FrameUs;
  int Characters = 0;
  int Planks = 0;
};

void Play(const RaceBench::fs::path& dir, uint64_t seed, const RaceBench::fs::path& out) {
  Engine::ProgramOptions options;
  options.Headless = true;
  options.Seed = seed;
  options.ContentDir = RaceBench::ContentWithLevel(dir, "level_scale.json");
  RunResult result;
  RaceBench::PlayLevel(
      dir, options, RaceBench::ThirdLevelCounter, WarmUpFrames, MeasuredFrames,
      [&](Engine::Ecs::World& world) {
        result.Characters = world.GetFilter<Engine::Ecs::Inc<Character>>().Count();
        result.Planks = world.GetFilter<Engine::Ecs::Inc<Plank>>().Count();
      },
      [&](Engine::Application&, double us) { result.FrameUs.push_back(us); });
  std::ofstream file(out, std::ios::trunc);
  file << result.Characters << ' ' << result.Planks << ' ' << result.FrameUs.size() << '\n';
  for (double us : result.FrameUs) file << us << '\n';
}

void ScaledRaceFrame(benchmark::State& state) {
  std::vector<double> all;
  RunResult last;
  uint64_t seed = 1;
  for (auto _ : state) {
    RunResult run;
    std::string error;
    const bool ok = RaceBench::RunInChild(
        "race_scale_bench", [seed](const auto& dir, const auto& out) { Play(dir, seed, out); },
        [&](std::ifstream& file) {
          size_t count = 0;
          if (!(file >> run.Characters >> run.Planks >> count)) return false;
          run.FrameUs.resize(count);
          for (double& us : run.FrameUs) file >> us;
          return true;
        },
        error);
    ++seed;
    if (!ok) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (run.FrameUs.empty() || run.Characters == 0 || run.Planks == 0) {
      state.SkipWithError("no frames of play were measured");
      return;
    }
    double sum = 0.0;
    for (double us : run.FrameUs) sum += us;
    state.SetIterationTime(sum / static_cast<double>(run.FrameUs.size()) * 1e-6);
    all.insert(all.end(), run.FrameUs.begin(), run.FrameUs.end());
    last = run;
  }
  const double medianNs = Percentile(all, 50.0) * 1000.0;
  state.counters["frame_median_ns"] = medianNs;
  state.counters["frame_p99_ns"] = Percentile(all, 99.0) * 1000.0;
  state.counters["ns_per_character"] = medianNs / last.Characters;
  state.counters["ns_per_plank"] = medianNs / last.Planks;
  state.counters["characters"] = last.Characters;
  state.counters["planks"] = last.Planks;
  state.counters["frames"] = static_cast<double>(all.size());
}
// Each iteration is one run with the next seed; its time is the mean frame of that run.
BENCHMARK(ScaledRaceFrame)->Iterations(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
