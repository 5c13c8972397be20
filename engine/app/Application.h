// The program: sets up logging, the store and content from the command line,
// loads scene 0 and runs the main loop frame after frame until it is told to
// stop (a frame limit, a quit request, or the window closing).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameStats.h"
#include "engine/app/Options.h"
#include "engine/core/Clock.h"
#include "engine/ui/UiInput.h"

namespace Engine {

class SceneManager;
class AssetLoader;
class ILogSink;
class Window;
class Renderer;
class PhysicsWorld;
class Input;
class NavWorld;

class Application {
 public:
  // Headless runs step the clock by this much each frame, so a seed and an
  // input script replay a run exactly.
  static constexpr double HeadlessFrameTime = 1.0 / 60.0;

  explicit Application(ProgramOptions options);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs until a stop; returns the process exit code.
  int Run();

  // Finishes the current frame and stops with `exitCode`.
  void RequestQuit(int exitCode = 0);

  const ProgramOptions& Options() const { return _options; }
  SceneManager& Scenes() { return *_scenes; }
  // Loads levels and other assets by address; made once content is installed.
  AssetLoader& Loader() { return *_loader; }
  PhysicsWorld& Physics() { return *_physics; }
  NavWorld& Navigation() { return *_nav; }
  GameClock& GetClock() { return _clock; }
  // Simulation time per frame: UI input dispatch and layout, fixed steps with
  // physics, updates, routines, navigation, animators, particles and cameras.
  const FrameStats& Stats() const { return _stats; }
  // The game says which level the coming frames belong to; the report then
  // gives the frame times of each level as well. Negative: none.
  void SetReportLevel(int level) { _reportLevel = level; }
  const std::map<int, FrameStats>& LevelStats() const { return _levelStats; }
  int64_t FramesRun() const { return _framesRun; }
  // Null when headless.
  Window* GetWindow() { return _window.get(); }
  Renderer* GetRenderer() { return _renderer.get(); }

  // Extra fields for the --report summary, gathered when the run ends.
  void AddReportSection(std::function<void(ReportWriter&)> section);
  // Called each frame right after the device (or script) is read and before the
  // pointer is dispatched: a bot presses, drags and releases through here, so the
  // game sees its input exactly as a player's. A null driver removes it.
  void SetPointerDriver(std::function<void(Input&)> driver) { _pointerDriver = std::move(driver); }
  const std::function<void(Input&)>& PointerDriver() const { return _pointerDriver; }
  // Runs once the application is set up (store, content, first scene requested),
  // just before the first frame: where the game installs its per-run helpers.
  void SetStartHook(std::function<void(Application&)> hook) { _startHook = std::move(hook); }

  // The running application; null outside Run.
  static Application* Current();

 private:
  bool SetUp();
  bool OpenWindow();
  // The renderer at the chosen quality; needs the window and the content.
  bool StartRenderer();
  // The sound device, unless headless; a machine without one plays silently.
  void OpenAudio();
  void Frame(double realDelta);
  // One turn of the main loop: a frame at the real (or fixed) time step; false to stop.
  bool LoopFrame();
  // Stops the run: the report, then everything torn down in order and the store closed.
  void Finish();
  // Window events into the input state and the clock; false when the window asked to close.
  bool PollWindow();
  // UI widgets first; a press the UI does not take goes to the object under it.
  void DispatchPointer();
  void Draw();
  // False (with an error logged) when the report was asked for but not written whole.
  bool WriteReport() const;

  ProgramOptions _options;
  GameClock& _clock;
  std::unique_ptr<SceneManager> _scenes;
  std::unique_ptr<AssetLoader> _loader;
  std::unique_ptr<PhysicsWorld> _physics;
  std::unique_ptr<NavWorld> _nav;
  std::unique_ptr<Window> _window;  // null when headless
  std::unique_ptr<Renderer> _renderer;
  double _timeScaleBeforeFocusLoss = 1.0;
  Ui::UiInput _uiInput;
  FrameStats _stats;
  std::map<int, FrameStats> _levelStats;
  int _reportLevel = -1;
  std::vector<std::function<void(ReportWriter&)>> _reportSections;
  std::function<void(Input&)> _pointerDriver;
  std::function<void(Application&)> _startHook;
  std::vector<std::shared_ptr<ILogSink>> _sinks;
  int64_t _framesRun = 0;
  double _lastFrameStart = 0.0;
  bool _quit = false;
  int _exitCode = 0;
};

// Registers every engine component and settings type with the type registry;
// content can only name registered types. Safe to call more than once.
void RegisterEngineTypes();

// main(): parses the command line, handles --help and --validate, and runs the
// application. Bad options print the usage and return 2.
// `onStart` becomes the application's start hook (see SetStartHook).
int RunProgram(int argc, const char* const* argv, std::function<void(Application&)> onStart = {});

}  // namespace Engine
