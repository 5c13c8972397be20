// A whole headless frame of the busiest shipped level (level 3: six runners, its
// planks and spawners) while the autoplay bot races through the real pointer
// path: input, pointer dispatch, the game's systems, physics, navigation,
// animators, particles, cameras and the end of the frame, as the program runs
// them. Each run is the real program in a child process with a fresh data
// folder whose level counter makes level 3 the first level played; the bot's
// own thinking between frames is left out of the figures.
// Pin it to one core: taskset -c 3 bench_race_frame
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Prefs.h"
#include "engine/core/PrefsStore.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/autoplay/RaceView.h"
#include "game/autoplay/RunSession.h"
#include "game/game_flow/GameTypes.h"
#include "game/levels/LevelProgressionInfo.h"
#include "game/race/RaceComponents.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Modules::Autoplay::RaceState;
using Modules::Autoplay::RaceView;

// Frames of play skipped before measuring: the start, the first sprint.
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 1800;
// The level counter that makes level 3 the first one played.
constexpr int Level3Counter = 2;

struct RunResult {
  std::vector<double> FrameUs;
  int Characters = 0;
  int Planks = 0;
  int LevelCounter = -1;
  double AppMedianUs = 0.0;
  double AppP99Us = 0.0;
};

double Percentile(std::vector<double> samples, double p) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(samples.size())));
  return samples[std::clamp<size_t>(rank, 1, samples.size()) - 1];
}

// Runs the program in this (child) process and writes what it measured to `out`.
void PlayLevel3(const fs::path& dataDir, uint64_t seed, const fs::path& out) {
  {
    auto store = Engine::PrefsStore::Open(dataDir / Engine::Prefs::FileName);
    store->SetInt(Modules::LevelSpawner::LevelProgressionInfo::LEVEL_SAVE_KEY, Level3Counter);
    store->Flush();
  }
  Modules::RegisterGameTypes();
  Engine::ProgramOptions options;
  options.Headless = true;
  options.Autoplay = true;
  options.Seed = seed;
  options.DataDir = dataDir;
  options.Frames = 20000;  // a stuck run still ends
  Engine::Application app(options);

  RunResult result;
  int playFrames = 0;
  bool measuring = false;  // the frame now running is one to measure
  Clock::time_point lastEnd;
  app.SetStartHook([&](Engine::Application& a) {
    Modules::Autoplay::InstallRunSession(a);
    std::function<void(Engine::Input&)> bot = a.PointerDriver();
    a.SetPointerDriver([&, bot](Engine::Input& input) {
      // From the end of the last call to here is one whole frame of the program.
      const Clock::time_point start = Clock::now();
      if (measuring) result.FrameUs.push_back(std::chrono::duration<double, std::micro>(start - lastEnd).count());
      measuring = false;
      bot(input);
      Engine::Ecs::World* world = RaceView::FindWorld(a.Scenes().GetScene());
      const bool playing = world != nullptr && RaceView(*world).State() == RaceState::GamePlay;
      if (playing) {
        ++playFrames;
        if (playFrames == WarmUpFrames) {
          result.Characters = world->GetFilter<Engine::Ecs::Inc<Character>>().Count();
          result.Planks = world->GetFilter<Engine::Ecs::Inc<Plank>>().Count();
          result.LevelCounter =
              Engine::Prefs::Store().GetInt(Modules::LevelSpawner::LevelProgressionInfo::LEVEL_SAVE_KEY, -1);
        }
        measuring = playFrames > WarmUpFrames;
      }
      // The round ended, or enough was seen.
      if ((!playing && playFrames > WarmUpFrames) || result.FrameUs.size() >= MeasuredFrames) {
        measuring = false;
        a.RequestQuit(0);
      }
      lastEnd = Clock::now();
    });
  });
  app.Run();
  result.AppMedianUs = app.Stats().Median();
  result.AppP99Us = app.Stats().Percentile(99.0);

  std::ofstream file(out, std::ios::trunc);
  file << result.Characters << ' ' << result.Planks << ' ' << result.LevelCounter << ' ' << result.AppMedianUs << ' '
       << result.AppP99Us << ' ' << result.FrameUs.size() << '\n';
  for (double us : result.FrameUs) file << us << '\n';
}

// One program run in a child process, so every run starts from a clean process
// (the engine's clock and registries are per process).
bool RunChild(uint64_t seed, RunResult& result, std::string& error) {
  std::string pattern = (fs::temp_directory_path() / "race_frame_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "no temporary folder";
    return false;
  }
  const fs::path dir = pattern;
  const fs::path out = dir / "frames.txt";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The program's log goes to its file in the data folder, not over the table.
    std::freopen((dir / "stderr.log").c_str(), "w", stderr);
    PlayLevel3(dir, seed, out);
    std::_Exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream file(out);
  size_t count = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      !(file >> result.Characters >> result.Planks >> result.LevelCounter >> result.AppMedianUs >> result.AppP99Us >>
        count)) {
    error = "the run failed; see " + (dir / "stderr.log").string();
    return false;
  }
  result.FrameUs.resize(count);
  for (double& us : result.FrameUs) file >> us;
  fs::remove_all(dir);
  return true;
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

BENCHMARK_MAIN();
