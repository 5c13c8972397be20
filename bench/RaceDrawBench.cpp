// A whole windowed frame of the busiest shipped level (level 3: six runners, its
// planks and spawners) on the offscreen window while the autoplay bot races:
// everything a headless frame does, then the draw (shadows, particles, the race
// HUD) and the swap. Reports the frame's draw calls, the figure instancing keeps
// down, and the frame time on this machine's GL (a software one without a GPU).
// Each run is the real program in a child process with a fresh data folder whose
// level counter makes level 3 the first level played.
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
#include "engine/render/Renderer.h"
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

// Frames of play skipped before measuring: the start, the first sprint, meshes uploaded.
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 600;
constexpr int Level3Counter = 2;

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

template <class T>
double Percentile(std::vector<T> samples, double p) {
  if (samples.empty()) return 0.0;
  std::sort(samples.begin(), samples.end());
  size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(samples.size())));
  return static_cast<double>(samples[std::clamp<size_t>(rank, 1, samples.size()) - 1]);
}

// Runs the program with its offscreen window in this (child) process and writes what it measured to `out`.
void PlayLevel3(const fs::path& dataDir, uint64_t seed, const fs::path& out) {
  {
    auto store = Engine::PrefsStore::Open(dataDir / Engine::Prefs::FileName);
    store->SetInt(Modules::LevelSpawner::LevelProgressionInfo::LEVEL_SAVE_KEY, Level3Counter);
    store->Flush();
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Modules::RegisterGameTypes();
  Engine::ProgramOptions options;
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
      // From the end of the last call to here is one whole frame, draw and swap included.
      const Clock::time_point start = Clock::now();
      if (measuring && a.GetRenderer() != nullptr) {
        const Engine::RenderStats& stats = a.GetRenderer()->StatsLastFrame();
        result.Frames.push_back({std::chrono::duration<double, std::micro>(start - lastEnd).count(),
                                 a.GetRenderer()->DrawCallsLastFrame(), stats.ShadowDrawCalls, stats.Objects,
                                 stats.Batches});
      }
      measuring = false;
      bot(input);
      Engine::Ecs::World* world = RaceView::FindWorld(a.Scenes().GetScene());
      const bool playing = world != nullptr && RaceView(*world).State() == RaceState::GamePlay;
      if (playing) {
        ++playFrames;
        if (playFrames == WarmUpFrames) {
          result.Characters = world->GetFilter<Engine::Ecs::Inc<Character>>().Count();
          result.Planks = world->GetFilter<Engine::Ecs::Inc<Plank>>().Count();
        }
        measuring = playFrames > WarmUpFrames;
      }
      if ((!playing && playFrames > WarmUpFrames) || result.Frames.size() >= MeasuredFrames) {
        measuring = false;
        a.RequestQuit(0);
      }
      lastEnd = Clock::now();
    });
  });
  app.Run();

  std::ofstream file(out, std::ios::trunc);
  file << result.Characters << ' ' << result.Planks << ' ' << result.Frames.size() << '\n';
  for (const Sample& s : result.Frames)
    file << s.FrameUs << ' ' << s.DrawCalls << ' ' << s.ShadowDrawCalls << ' ' << s.Objects << ' ' << s.Batches << '\n';
}

// One program run in a child process: the window, GL context and engine state are per process.
bool RunChild(uint64_t seed, RunResult& result, std::string& error) {
  std::string pattern = (fs::temp_directory_path() / "race_draw_bench.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "no temporary folder";
    return false;
  }
  const fs::path dir = pattern;
  const fs::path out = dir / "frames.txt";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen((dir / "stderr.log").c_str(), "w", stderr);
    PlayLevel3(dir, seed, out);
    std::_Exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream file(out);
  size_t count = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !(file >> result.Characters >> result.Planks >> count)) {
    error = "the run failed; see " + (dir / "stderr.log").string();
    return false;
  }
  result.Frames.resize(count);
  for (Sample& s : result.Frames) file >> s.FrameUs >> s.DrawCalls >> s.ShadowDrawCalls >> s.Objects >> s.Batches;
  fs::remove_all(dir);
  return true;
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

BENCHMARK_MAIN();
