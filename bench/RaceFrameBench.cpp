// A whole headless frame of the busiest shipped level (see RaceRun.h) while the
// autoplay bot races through the real pointer path: input, pointer dispatch, the
// game's systems, physics, navigation, animators, particles, cameras and the end
// of the frame, as the program runs them; the bot's own thinking between frames
// is left out of the figures.
// Pin it to one core: taskset -c 3 bench_race_frame
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/RaceRun.h"
#include "game/race/RaceComponents.h"

namespace {

using RaceBench::Percentile;

// Frames of play skipped before measuring: the start, the first sprint.
constexpr int WarmUpFrames = 120;
constexpr size_t MeasuredFrames = 1800;

struct RunResult {
  std::vector<double> FrameUs;
  int Characters = 0;
  int Planks = 0;
  int LevelCounter = -1;
  double AppMedianUs = 0.0;
  double AppP99Us = 0.0;
};

void Play(const RaceBench::fs::path& dir, uint64_t seed, const RaceBench::fs::path& out) {
  Engine::ProgramOptions options;
  options.Headless = true;
  options.Seed = seed;
  RunResult result;
  double appMedian = 0.0, appP99 = 0.0;
  RaceBench::PlayLevel(
      dir, options, RaceBench::BusiestLevelCounter, WarmUpFrames, MeasuredFrames,
      [&](Engine::Ecs::World& world) {
        result.Characters = world.GetFilter<Engine::Ecs::Inc<Character>>().Count();
        result.Planks = world.GetFilter<Engine::Ecs::Inc<Plank>>().Count();
        result.LevelCounter =
            Engine::Prefs::Store().GetInt(Modules::LevelSpawner::LevelProgressionInfo::LEVEL_SAVE_KEY, -1);
      },
      [&](Engine::Application&, double us) { result.FrameUs.push_back(us); },
      // Read once at the end: sorting the program's samples every frame would
      // sit between the measured frames and cool their caches.
      [&](Engine::Application& app) {
        appMedian = app.Stats().Median();
        appP99 = app.Stats().Percentile(99.0);
      });
  std::ofstream file(out, std::ios::trunc);
  file << result.Characters << ' ' << result.Planks << ' ' << result.LevelCounter << ' ' << appMedian << ' ' << appP99
       << ' ' << result.FrameUs.size() << '\n';
  for (double us : result.FrameUs) file << us << '\n';
}

bool RunChild(uint64_t seed, RunResult& result, std::string& error) {
  return RaceBench::RunInChild(
      "race_frame_bench", [seed](const auto& dir, const auto& out) { Play(dir, seed, out); },
      [&](std::ifstream& file) {
        size_t count = 0;
        if (!(file >> result.Characters >> result.Planks >> result.LevelCounter >> result.AppMedianUs >>
              result.AppP99Us >> count))
          return false;
        result.FrameUs.resize(count);
        for (double& us : result.FrameUs) file >> us;
        return true;
      },
      error);
}

void HeadlessRaceFrame(benchmark::State& state) {
  std::vector<double> all;
  RunResult last;
  double appMedian = 0.0;
  double appP99 = 0.0;
  uint64_t seed = 1;
  for (auto _ : state) {
    RunResult run;
    std::string error;
    if (!RunChild(seed++, run, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (run.FrameUs.empty()) {
      state.SkipWithError("no frames of play were measured");
      return;
    }
    double sum = 0.0;
    for (double us : run.FrameUs) sum += us;
    state.SetIterationTime(sum / static_cast<double>(run.FrameUs.size()) * 1e-6);
    all.insert(all.end(), run.FrameUs.begin(), run.FrameUs.end());
    appMedian = std::max(appMedian, run.AppMedianUs);
    appP99 = std::max(appP99, run.AppP99Us);
    last = run;
  }
  state.counters["median_us"] = Percentile(all, 50.0);
  state.counters["p99_us"] = Percentile(all, 99.0);
  state.counters["max_us"] = Percentile(all, 100.0);
  state.counters["frames"] = static_cast<double>(all.size());
  state.counters["characters"] = last.Characters;
  state.counters["planks"] = last.Planks;
  state.counters["level_counter"] = last.LevelCounter;
  // The program's own figures (simulation only, over the whole run with loading and menus).
  state.counters["app_sim_median_us"] = appMedian;
  state.counters["app_sim_p99_us"] = appP99;
}
// Each iteration is one run with the next seed; its time is the mean frame of that run.
BENCHMARK(HeadlessRaceFrame)->Iterations(5)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
