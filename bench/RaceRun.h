// What the race benchmarks share: the real program playing a level with the
// autoplay bot, measured frame by frame, each run in a child process of its own
// (the engine's clock, registries and GL context are per process) with a fresh
// data folder whose level counter makes that level the first one played.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define RM_BENCH_CALLGRIND 1
#endif

#include "engine/app/Application.h"
#include "engine/app/FrameStats.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Prefs.h"
#include "engine/core/PrefsStore.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/autoplay/RaceView.h"
#include "game/autoplay/RunSession.h"
#include "game/game_flow/GameTypes.h"
#include "game/levels/LevelProgressionInfo.h"

namespace RaceBench {

namespace fs = std::filesystem;

// The level counter that makes the busiest level we ship the first one played:
// level_14, the fourteenth entry of the catalogue (six runners, 130 planks, four
// balls, two geysers, four falling platforms, boosts), which takes the most
// instructions per frame of all fifteen (scripts/bench-instructions).
constexpr int BusiestLevelCounter = 13;
// The counter that plays the third entry of a catalogue (ContentWithLevel).
constexpr int ThirdLevelCounter = 2;

// The engine's nearest-rank percentile (the one --report uses) over any numbers.
template <class T>
double Percentile(const std::vector<T>& samples, double p) {
  Engine::FrameStats stats;
  for (const T& v : samples) stats.Add(static_cast<double>(v));
  return stats.Percentile(p);
}

// Run under `valgrind --tool=callgrind --collect-atstart=no`, a benchmark
// collects exactly the measured frames (the bot's thinking left out), so the
// instructions per frame come out steady where a busy machine blurs the wall
// times. Outside valgrind these do nothing.
inline void CollectFrames(bool on) {
#ifdef RM_BENCH_CALLGRIND
  static bool collecting = false;
  if (RUNNING_ON_VALGRIND && on != collecting) {
    CALLGRIND_TOGGLE_COLLECT;
    collecting = on;
  }
#else
  (void)on;
#endif
}

// Plays the level the counter `level` picks, in this process. `options` says
// headless or windowed; after `warmUp` frames of play `onWarm` sees the world once, then `onFrame` gets each
// whole frame's wall time (from the end of one pointer-driver call to the start
// of the next: dispatch, systems, physics, navigation, animators, particles,
// cameras, the draw when there is one) until `measured` frames or the round ends,
// and `onDone`, when given, sees the program once as the measuring ends.
inline void PlayLevel(const fs::path& dataDir, Engine::ProgramOptions options, int level, int warmUp, size_t measured,
                      const std::function<void(Engine::Ecs::World&)>& onWarm,
                      const std::function<void(Engine::Application&, double)>& onFrame,
                      const std::function<void(Engine::Application&)>& onDone = {}) {
  {
    auto store = Engine::PrefsStore::Open(dataDir / Engine::Prefs::FileName);
    store->SetInt(Modules::LevelSpawner::LevelProgressionInfo::LEVEL_SAVE_KEY, level);
    store->Flush();
  }
  Modules::RegisterGameTypes();
  options.Autoplay = true;
  options.DataDir = dataDir;
  options.Frames = 20000;  // a stuck run still ends
  Engine::Application app(options);

  using Clock = std::chrono::steady_clock;
  int playFrames = 0;
  size_t frames = 0;
  bool measuring = false;  // the frame now running is one to measure
  Clock::time_point lastEnd;
  app.SetStartHook([&](Engine::Application& a) {
    Modules::Autoplay::InstallRunSession(a);
    std::function<void(Engine::Input&)> bot = a.PointerDriver();
    a.SetPointerDriver([&, bot](Engine::Input& input) {
      const Clock::time_point start = Clock::now();
      CollectFrames(false);
      if (measuring) {
        onFrame(a, std::chrono::duration<double, std::micro>(start - lastEnd).count());
        ++frames;
      }
      measuring = false;
      bot(input);
      Engine::Ecs::World* world = Modules::Autoplay::RaceView::FindWorld(a.Scenes().GetScene());
      const bool playing =
          world != nullptr && Modules::Autoplay::RaceView(*world).State() == Modules::Autoplay::RaceState::GamePlay;
      if (playing) {
        ++playFrames;
        if (playFrames == warmUp) onWarm(*world);
        measuring = playFrames > warmUp;
      }
      // The round ended, or enough was seen.
      if ((!playing && playFrames > warmUp) || frames >= measured) {
        if (onDone) onDone(a);
        measuring = false;
        a.RequestQuit(0);
      }
      lastEnd = Clock::now();
      CollectFrames(measuring);
    });
  });
  app.Run();
}

// A content folder in `dir` that is the shipped one with a catalogue whose third
// entry is the benchmark level `file` of bench/levels/ (ThirdLevelCounter plays
// it). Returns the folder.
inline fs::path ContentWithLevel(const fs::path& dir, const std::string& file) {
  const fs::path content = dir / "content";
  fs::copy(Engine::ContentRoot::DefaultFolder(), content, fs::copy_options::recursive);
  fs::copy_file(fs::path(__FILE__).parent_path() / "levels" / file, content / "levels" / file);
  std::ofstream catalogue(content / "settings" / "levels_collection.json", std::ios::trunc);
  catalogue << R"({"type": "LevelsCollection", "Levels": ["levels/level_01.json", "levels/level_02.json", "levels/)"
            << file << R"("]})" << '\n';
  return content;
}

// Runs `play(dir, out)` in a child process with a fresh temporary folder `dir`,
// then `read(out)` here; the child's log goes to a file, not over the table.
inline bool RunInChild(const char* name, const std::function<void(const fs::path&, const fs::path&)>& play,
                       const std::function<bool(std::ifstream&)>& read, std::string& error) {
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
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
    play(dir, out);
    std::_Exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream file(out);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read(file)) {
    error = "the run failed; see " + (dir / "stderr.log").string();
    return false;
  }
  fs::remove_all(dir);
  return true;
}

}  // namespace RaceBench
