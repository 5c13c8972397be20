// A small rig and controller for the animator tests: an object with one child
// "Arm", clips that move it, and a controller read from JSON through the real
// reader with clips served from memory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/anim/AnimationFiles.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Tests {

// Arm x goes 0 -> 1 over the clip's length; each clip sits at its own y so a
// blend shows between two of them.
inline std::string MoveClip(float length, bool loop, float y) {
  // std::to_string writes six decimals, so 0.5 becomes 0.500000, still a valid JSON number. The
  // length serves both as the clip's length and as the last key's time, so Arm's x equals the
  // normalized time.
  const std::string l = std::to_string(length), ys = std::to_string(y);
  return "{\"length\": " + l + ", \"loop\": " + (loop ? "true" : "false") +
         ", \"tracks\": [{\"path\": \"Arm\", \"property\": \"position\", \"keys\": [[0, 0, " + ys + ", 0], [" + l +
         ", 1, " + ys + ", 0]]}]}";
}

// Idle has one way out per condition kind, each to its own state, so the state's name tells which
// condition fired. Several states share the idle clip because tests tell them apart by name, not
// by pose. RandomSpeed defaults to 1, which keeps Run at normal speed until a test changes it.
// Jump and Hurt leave for Idle by exit time alone. Run to Idle is the only transition with a
// blend; the others switch at once.
inline const char* kTestController = R"({
  "parameters": [
    {"name": "Run", "type": "bool"},
    {"name": "Speed", "type": "float"},
    {"name": "Mode", "type": "int"},
    {"name": "Jump", "type": "trigger"},
    {"name": "Hit", "type": "trigger"},
    {"name": "RandomSpeed", "type": "float", "default": 1},
    {"name": "RandomOffset", "type": "float"}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": "idle.clip.json"},
    {"name": "Run", "clip": "run.clip.json", "speedParameter": "RandomSpeed", "cycleOffsetParameter": "RandomOffset"},
    {"name": "Jump", "clip": "jump.clip.json"},
    {"name": "Fast", "clip": "idle.clip.json"},
    {"name": "Slow", "clip": "idle.clip.json"},
    {"name": "Two", "clip": "idle.clip.json"},
    {"name": "Hurt", "clip": "idle.clip.json", "speed": 0.5}
  ],
  "transitions": [
    {"from": "any", "to": "Hurt", "duration": 0, "conditions": [{"parameter": "Hit"}]},
    {"from": "Idle", "to": "Run", "duration": 0, "conditions": [{"parameter": "Run", "mode": "if"}]},
    {"from": "Run", "to": "Idle", "duration": 0.2, "conditions": [{"parameter": "Run", "mode": "ifNot"}]},
    {"from": "Idle", "to": "Fast", "duration": 0, "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 2}]},
    {"from": "Idle", "to": "Slow", "duration": 0, "conditions": [{"parameter": "Speed", "mode": "less", "threshold": -1}]},
    {"from": "Idle", "to": "Two", "duration": 0, "conditions": [{"parameter": "Mode", "mode": "equals", "threshold": 2}]},
    {"from": "Idle", "to": "Jump", "duration": 0, "conditions": [{"parameter": "Jump"}]},
    {"from": "Jump", "to": "Idle", "duration": 0, "exitTime": 1},
    {"from": "Hurt", "to": "Idle", "duration": 0, "exitTime": 1}
  ]
})";

// Member order matters, as members are initialized in the order declared: World takes Clock, Root
// and Arm are created in World, and Anim is added to Root. The loader captures this, so a rig has
// to stay at the address where it was built.
struct AnimRig {
  Engine::GameClock Clock;
  Engine::Scene World{Clock};
  Engine::AssetCache Cache;
  std::map<std::string, std::string> Files{{"idle.clip.json", MoveClip(1.0f, true, 0.0f)},
                                           {"run.clip.json", MoveClip(0.5f, true, 2.0f)},
                                           {"jump.clip.json", MoveClip(0.5f, false, 4.0f)}};
  Engine::SceneObject& Root = World.CreateObject("Rig");
  Engine::SceneObject& Arm = World.CreateObject("Arm", &Root);
  Engine::Animator& Anim = Root.AddComponent<Engine::Animator>();

  AnimRig() {
    // Files is read when a clip is requested, so a test can add clips to a finished rig before
    // reading a controller that names them. An unlisted path makes at() throw.
    Cache.SetLoader([this](const std::string& path) -> std::shared_ptr<Engine::Asset> {
      Engine::ContentErrors errors;
      auto clip = Engine::ReadAnimationClip(Files.at(path), path, errors);
      // The streamed message is evaluated only on failure, so front() is not called on an empty
      // list.
      EXPECT_TRUE(errors.empty()) << errors.front().ToString();
      return clip;
    });
    Engine::ContentErrors errors;
    auto controller = Engine::ReadAnimatorController(kTestController, "test.controller.json", errors, Cache);
    EXPECT_TRUE(errors.empty()) << errors.front().ToString();
    // This enters no state yet; the default state is entered by the first update.
    Anim.SetController(controller);
  }

  Engine::Vec3 ArmPosition() const { return Arm.GetTransform().LocalPosition(); }
};

}  // namespace Tests
