// A scene with its own clock and a real physics world, run frame by frame as
// the main loop does.
#pragma once

#include <string>

#include "engine/core/Clock.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace Tests {

struct SceneWithPhysics {
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& TheScene = Manager.GetScene();
  Engine::PhysicsWorld Physics{TheScene};

  Engine::SceneObject& Make(const std::string& name, Engine::SceneObject* parent = nullptr) {
    return TheScene.CreateObject(name, parent);
  }
  void Frame(double seconds) {
    Clock.Tick(seconds);
    TheScene.RunFixedUpdate();
    Physics.FixedStep(static_cast<float>(seconds));
    TheScene.RunUpdate();
    TheScene.RunRoutinesAndTweens();
    Manager.EndOfFrame();
  }
};

}  // namespace Tests
