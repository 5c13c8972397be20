// A scene on its own clock that runs whole frames, for the composition root's tests.
#pragma once

#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace FrameTests {

struct SceneRig {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& World = Manager.GetScene();
  std::vector<int> LoadedScenes;  // every index the manager was asked to build

  SceneRig() {
    Manager.SetSceneBuilder([this](int index, Engine::SceneManager& m) {
      LoadedScenes.push_back(index);
      m.GetScene().CreateObject("Scene" + std::to_string(index));
      return true;
    });
  }
  // One frame in the engine's order: fixed step, per-frame callbacks, routines, end of frame.
  void Frame(double seconds = 1.0 / 60.0) {
    Clock.Tick(seconds);
    World.RunFixedUpdate();
    World.RunUpdate();
    World.RunRoutinesAndTweens();
    Manager.EndOfFrame();
  }
};

}  // namespace FrameTests
