// Shared pieces of the scene tests: a scene on its own clock that runs whole
// frames, and a component that writes its callbacks to a log.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Tweens.h"

namespace Tests {

using CallbackLog = std::vector<std::string>;

// Logs "<name>.<Callback>"; `Hook`, when set, runs after each entry is written, so
// a test can act from inside a callback.
class Recorder : public Engine::SceneComponent {
 public:
  Recorder() = default;
  Recorder(CallbackLog* log, std::string name) : Log(log), Name(std::move(name)) {}

  CallbackLog* Log = nullptr;
  std::string Name;
  std::function<void(Recorder&, const std::string& callback)> Hook;

 protected:
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  void OnEnable() override { Note("OnEnable"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& callback) {
    if (Log != nullptr) Log->push_back(Name + "." + callback);
    if (Hook) Hook(*this, callback);
  }
};

// Frames of a fixed length on a private clock, with one fixed step each.
struct SceneRig {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& World = Manager.GetScene();

  void Frame(double seconds = 1.0 / 60.0) {
    Clock.Tick(seconds);
    World.RunFixedUpdate();
    World.RunUpdate();
    World.RunRoutinesAndTweens();
    Manager.EndOfFrame();
  }
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }
};

}  // namespace Tests
