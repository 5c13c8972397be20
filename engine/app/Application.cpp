#include "engine/app/Application.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/anim/AnimationFiles.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipCache.h"
#include "engine/app/ContentSetup.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Window.h"
#include "engine/audio/Audio.h"
#include "engine/content/AssetLoader.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/nav/NavLevel.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/GlLibrary.h"
#include "engine/render/ParticlePass.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPass.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/SceneManager.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/sdk/Sdks.h"
#include "engine/ui/UiTypes.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VcamTypes.h"

namespace Engine {
namespace {

Application* g_current = nullptr;
// Ctrl+C or a kill asks for a clean stop, so the store is flushed and closed.
std::atomic<bool> g_stopSignal{false};

extern "C" void OnStopSignal(int) { g_stopSignal = true; }

double Microseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

}  // namespace

Application::Application(ProgramOptions options)
    : _options(std::move(options)), _clock(Clock()), _scenes(std::make_unique<SceneManager>(_clock)) {}

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterNavTypes();
  RegisterAnimTypes();
  RegisterFxTypes();
  RegisterUiTypes();
  RegisterVcamTypes();
  RegisterRenderTypes();
}

Application::~Application() {
  if (g_current == this) g_current = nullptr;
  Log::FlushAll();
  for (const auto& sink : _sinks) Log::RemoveSink(sink);
}

Application* Application::Current() { return g_current; }

void Application::RequestQuit(int exitCode) {
  _quit = true;
  _exitCode = exitCode;
}

void Application::AddReportSection(std::function<void(ReportWriter&)> section) {
  _reportSections.push_back(std::move(section));
}

bool Application::SetUp() {
  if (_options.DataDir) Paths::SetDataDir(*_options.DataDir);
  std::string error;
  auto dataDir = Paths::DataDir(&error);
  // A line logged every frame (a level that keeps failing) must not flood the
  // console or fill the disk: repeats are collapsed and the file is rotated.
  _sinks.push_back(
      std::make_shared<RepeatCollapsingSink>(std::make_shared<ConsoleSink>(ConsoleSink::StderrTakesColour())));
  if (dataDir) {
    _sinks.push_back(std::make_shared<RepeatCollapsingSink>(std::make_shared<FileSink>(*dataDir / "rungmark.log")));
  }
  for (const auto& sink : _sinks) Log::AddSink(sink);
  // Parsed clips are kept beside the store, like the glyph atlas.
  ClipCache::SetFolder(dataDir ? std::optional(*dataDir / "cache" / "clips") : std::nullopt);
  if (dataDir) {
    Prefs::OpenDefault(*dataDir);
  } else {
    // The game still runs; nothing it stores survives the run.
    Log::Error("Application: no data folder (" + error + "); progress will not be kept");
    Prefs::Install(PrefsStore::InMemory());
  }

  if (_options.ReportFile) {
    // Found out now rather than after a long run: the report could never be written.
    const std::filesystem::path& report = *_options.ReportFile;
    const std::filesystem::path folder = report.has_parent_path() ? report.parent_path() : ".";
    std::error_code ignored;
    if (std::filesystem::is_directory(report, ignored) || !std::filesystem::is_directory(folder, ignored)) {
      Log::Error(
          "Application: the report " + report.string() +
          (std::filesystem::is_directory(report, ignored) ? " is a folder" : " is in a folder that does not exist"));
      return false;
    }
  }

  uint64_t seed = _options.Seed ? *_options.Seed : Random::SeedFromClock();
  Random::Seed(seed);
  Log::Info("Application: seed " + std::to_string(seed));

  RegisterEngineTypes();
  MainInput().Reset();
  if (_options.InputScript) {
    std::string scriptError;
    auto script = InputScript::Load(*_options.InputScript, scriptError);
    if (!script) {
      Log::Error("Application: " + scriptError);
      return false;
    }
    MainInput().SetScript(*script);
  }
  // Headless runs keep a record of haptics calls but never rumble a controller.
  MainHaptics().SetDeviceEnabled(!_options.Headless);
  Sdk::ResetSdks();
  if (!_options.Headless && !OpenWindow()) return false;
  OpenAudio();
  if (!InstallContent(*_scenes, _options.ContentDir)) return false;
  InstallContentAssets(ProgramContent());
  if (_window && !StartRenderer()) return false;
  _physics = std::make_unique<PhysicsWorld>(_scenes->GetScene(), PhysicsLayers::FromTable(ProgramContent()->Layers()));
  _nav = std::make_unique<NavWorld>(_scenes->GetScene());
  _loader = std::make_unique<AssetLoader>(ProgramContent());
  // Levels get their navigation mesh baked on the loader's worker thread.
  _loader->AddPostLoadStep(NavMeshBuildStep());
  // Fixed-time runs (headless, offscreen) must replay exactly, so a load is done in
  // the frame it is asked for; a windowed game keeps loading in the background.
  _loader->SetWaitForCompletion(_options.Headless || (_window && _window->IsOffscreen()));
  if (!_scenes->LoadSceneNow(_options.Scene)) {
    Log::Error("Application: scene " + std::to_string(_options.Scene) + " could not be loaded");
    return false;
  }
  return true;
}

bool Application::OpenWindow() {
  std::string error;
  _window = Window::Open({}, &error);
  if (!_window) {
    Log::Error("Application: no window (" + error + "); run with --headless, or SDL_VIDEODRIVER=offscreen");
    return false;
  }
  _window->SetEventListener([](const PlatformEvent& event) { MainInput().HandleEvent(event); });
  Input::OpenGamepads();
  MainInput().SetScreen(_window->DrawableWidth(), _window->DrawableHeight(), _window->PixelScale());
  return true;
}

bool Application::StartRenderer() {
  const std::string name = _options.Quality.value_or(RenderQuality::DefaultName);
  const std::string path = RenderQuality::PathOf(name);
  RendererOptions options;
  std::error_code ec;
  const auto file = ProgramContent()->Locate(path);
  if (!_options.Quality && (!file || !std::filesystem::exists(*file, ec))) {
    // Content made before quality levels existed draws as it always did.
    Log::Info("Application: the content has no " + path + "; drawing at full quality");
  } else {
    auto quality = Assets().Load<RenderQuality>(path);
    if (quality == nullptr) {
      Log::Error("Application: no render quality '" + name + "' (" + path + " in the content folder)");
      return false;
    }
    if (const std::string problems = quality->Problems(); !problems.empty()) {
      Log::Error("Application: " + path + ": " + problems);
      return false;
    }
    options = RendererOptions::From(*quality);
    Log::Info("Application: render quality " + name + " (" + std::to_string(quality->MsaaSamples) +
              "x multisampling, " + std::to_string(quality->ShadowMapSize) + " shadow map)");
  }
  if (std::string why; !GlLibrary::Load(&why)) {
    Log::Error("Application: no GL (" + why + ")");
    return false;
  }
  _renderer = std::make_unique<Renderer>(options);
  if (!_renderer->IsReady()) {
    Log::Error("Application: the renderer could not start on this GL context");
    return false;
  }
  _renderer->AddPass(std::make_unique<ParticlePass>());
  auto ui = std::make_unique<UiPass>();
  // Baking the glyph atlas is most of the start-up; it is kept in the data folder.
  if (auto dataDir = Paths::DataDir()) ui->SetGlyphCache(*dataDir / "cache" / "glyph_atlas.bin");
  _renderer->AddPass(std::move(ui));
  return true;
}

void Application::OpenAudio() {
  Audio& audio = MainAudio();
  audio.SetPaused(false);
  audio.ClearHistory();
  // Headless runs never open a device: cues are only recorded. An offscreen
  // window has no player either (screenshots and tests on machines without a
  // display, often without a sound card): it stays silent unless the run names
  // OpenAL's output itself, as the sound test does with the wave-file backend.
  if (_options.Headless) return;
  if (_window && _window->IsOffscreen() && std::getenv("ALSOFT_DRIVERS") == nullptr) return;
  std::string error;
  if (!audio.Open(&error)) Log::Info("Application: no sound (" + error + "); the game plays on silently");
}

bool Application::PollWindow() {
  WindowEvents events = _window->PollEvents();
  if (events.Resized) MainInput().SetScreen(_window->DrawableWidth(), _window->DrawableHeight(), _window->PixelScale());
  // A phone game pauses when it goes to the background; a desktop window losing focus is the same.
  if (events.FocusLost) {
    _timeScaleBeforeFocusLoss = _clock.TimeScale();
    _clock.SetTimeScale(0.0);
    MainAudio().SetPaused(true);
  }
  if (events.FocusGained) {
    _clock.SetTimeScale(_timeScaleBeforeFocusLoss);
    MainAudio().SetPaused(false);
  }
  return !events.Quit;
}

void Application::DispatchPointer() {
  const Input& input = MainInput();
  const Vec2 screen(static_cast<float>(input.ScreenWidth()), static_cast<float>(input.ScreenHeight()));
  bool uiTookPointer = _uiInput.Dispatch(_scenes->GetScene(), screen, input.PointerDown(), input.Pointer(),
                                         input.PointerUp(), input.PointerPosition());
  if (uiTookPointer || !input.PointerDown()) return;
  Camera* camera = Camera::Main();
  if (camera == nullptr) return;
  camera->SetPixelSize(input.ScreenWidth(), input.ScreenHeight());
  Ray ray = camera->ScreenPointToRay(input.PointerPosition());
  auto hit = _physics->Raycast(ray.Origin, ray.Direction, camera->FarClipPlane);
  if (!hit || hit->Object == nullptr) return;
  PointerEventData data;
  data.Position = input.PointerPosition();
  hit->Object->SendToComponents([&data](SceneComponent& component) { component.OnPointerDown(data); });
}

void Application::Draw() {
  for (Camera* camera : Camera::AllCameras()) camera->SetPixelSize(_window->DrawableWidth(), _window->DrawableHeight());
  _renderer->Render(_scenes->GetScene(), _window->DrawableWidth(), _window->DrawableHeight());
}

void Application::Frame(double realDelta) {
  _clock.Tick(realDelta);
  // Input first: this frame's presses and releases, from the device or the script.
  MainInput().BeginFrame();
  if (_window && !PollWindow()) _quit = true;
  if (_pointerDriver) _pointerDriver(MainInput());
  // The frame's simulation starts with the UI: dispatch and layout are part of it.
  auto start = std::chrono::steady_clock::now();
  DispatchPointer();
  // The phone SDKs call back here, on real time: an ad freezes the game clock.
  Sdk::UpdateSdks(&_scenes->GetScene(), _clock.UnscaledDeltaTime());
  // An ad or the privacy card covers the game: its systems get no pointer.
  if (Sdk::Mediation().TakesPointer()) MainInput().HoldBackForThisFrame();

  while (_clock.ConsumeFixedStep()) {
    _scenes->RunFixedUpdate();
    _physics->FixedStep(static_cast<float>(_clock.FixedDeltaTime()));
  }
  _scenes->RunUpdate();
  _scenes->RunRoutinesAndTweens();
  _nav->Update(static_cast<float>(_clock.DeltaTime()));
  Animator::UpdateAll(_scenes->GetScene(), static_cast<float>(_clock.DeltaTime()),
                      static_cast<float>(_clock.UnscaledDeltaTime()));
  ParticleEffect::UpdateAll(_scenes->GetScene(), static_cast<float>(_clock.DeltaTime()));
  CameraBrain::UpdateAll(static_cast<float>(_clock.DeltaTime()));
  MainAudio().Update();

  const double simulationUs = Microseconds(std::chrono::steady_clock::now() - start);
  _stats.Add(simulationUs);
  if (_reportLevel >= 0) _levelStats[_reportLevel].Add(simulationUs);

  if (_window) {
    Draw();
    int64_t shotFrame = _options.AtFrame.value_or(1);
    if (_options.Screenshot && _framesRun + 1 == shotFrame) {
      if (_renderer->SaveScreenshot(*_options.Screenshot)) {
        Log::Info("Application: screenshot of frame " + std::to_string(shotFrame) + " in " +
                  _options.Screenshot->string());
      } else {
        Log::Error("Application: could not write the screenshot " + _options.Screenshot->string());
        _exitCode = 1;
      }
      _quit = true;
    }
    _window->SwapBuffers();
  }
  if (!_scenes->EndOfFrame()) {
    // The game asked for a scene its content cannot make (a broken scene file, or a
    // settings file it needs): waiting on the current scene would wait forever.
    Log::Error("Application: the game cannot go on without the scene it asked for (see the errors above); stopping");
    _exitCode = 1;
    _quit = true;
  }
  ++_framesRun;
}

int Application::Run() {
  g_current = this;
  g_stopSignal = false;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  if (!SetUp()) {
    MainAudio().Close();
    g_current = nullptr;
    Prefs::Close();
    return 1;
  }
  if (_startHook) _startHook(*this);
  _lastFrameStart = RealTime();
  RunMainLoop([this] { return LoopFrame(); }, [this] { Finish(); });
  return _exitCode;
}

bool Application::LoopFrame() {
  if (_quit || g_stopSignal) return false;
  const double now = RealTime();
  // Headless and offscreen runs step a fixed time so that they replay exactly.
  const bool fixedTime = !_window || _window->IsOffscreen();
  Frame(fixedTime ? HeadlessFrameTime : now - _lastFrameStart);
  _lastFrameStart = now;
  if (_options.Frames && _framesRun >= *_options.Frames) return false;
  return !_quit && !g_stopSignal;
}

void Application::Finish() {
  Log::Info("Application: stopped after " + std::to_string(_framesRun) + " frames");
  Sdk::ShutdownSdks();  // queued analytics go out before the store closes
  // A run whose report is missing or cut short is a failed run, whatever it did.
  if (!WriteReport() && _exitCode == 0) _exitCode = 1;
  _loader.reset();  // joins the worker before anything it might touch goes
  _nav.reset();
  _scenes.reset();  // destruction callbacks may still write to the store
  _physics.reset();
  _renderer.reset();  // needs the window's GL context
  Input::CloseGamepads();
  MainAudio().Close();
  _window.reset();
  Prefs::Close();
  Log::FlushAll();
  g_current = nullptr;
}

bool Application::WriteReport() const {
  if (!_options.ReportFile) return true;
  ReportWriter report;
  report.Field("frames", _framesRun);
  report.BeginObject("frame_simulation_us");
  report.Field("median", _stats.Median());
  report.Field("p99", _stats.Percentile(99.0));
  report.BeginArray("levels");
  for (const auto& [level, stats] : _levelStats) {
    report.BeginObjectElement();
    report.Field("level", static_cast<int64_t>(level));
    report.Field("frames", static_cast<int64_t>(stats.Count()));
    report.Field("median", stats.Median());
    report.Field("p99", stats.Percentile(99.0));
    report.End();
  }
  report.End();
  report.End();
  for (const auto& section : _reportSections) section(report);
  std::ofstream out(*_options.ReportFile, std::ios::binary | std::ios::trunc);
  out << report.Finish();
  out.close();  // a full disk shows only when the buffer goes out
  if (!out) {
    Log::Error("Application: could not write the report to " + _options.ReportFile->string());
    return false;
  }
  return true;
}

int RunProgram(int argc, const char* const* argv, std::function<void(Application&)> onStart) {
  std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "rungmark";
  OptionsResult parsed = ParseOptions(argc, argv);
  if (!parsed.Ok) {
    std::cerr << program << ": " << parsed.Error << "\n\n" << UsageText(program);
    return 2;
  }
  if (parsed.Options.Help) {
    std::cout << UsageText(program);
    return 0;
  }
  if (parsed.Options.Validate) {
    RegisterEngineTypes();  // content can only be checked against the registered types
    return ValidateContentAndReport(parsed.Options.ContentDir, std::cout);
  }
  // On the heap: in the browser the main loop goes on after this call has been
  // unwound (see MainLoop.h), so the application must not live on its stack.
  auto app = std::make_unique<Application>(std::move(parsed.Options));
  app->SetStartHook(std::move(onStart));
  return app->Run();
}

}  // namespace Engine
