// Holds the running scene and replaces its content on LoadScene. A load asked for
// during a frame happens at the end of that frame: the builder set by a higher
// layer makes the new content (held inactive meanwhile), every root object not
// marked to survive scene loads is destroyed with its callbacks, and then the new
// content wakes up. An index the builder has no content for logs an error and
// keeps the current scene.
#pragma once

#include <functional>
#include <optional>

#include "engine/scene/Scene.h"

namespace Engine {

class SceneManager {
 public:
  // Returns false (having made nothing) when it has no content for `index`.
  using SceneBuilder = std::function<bool(int index, SceneManager& manager)>;

  explicit SceneManager(GameClock& clock = Clock());
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  Scene& GetScene() { return _scene; }
  void SetSceneBuilder(SceneBuilder builder) { _builder = std::move(builder); }

  // Applied at the end of the frame; a later request in the same frame wins.
  void LoadScene(int index) { _pendingLoad = index; }
  bool IsLoadPending() const { return _pendingLoad.has_value(); }
  // Loads at once (start-up, tools). False when the index has no content.
  bool LoadSceneNow(int index);
  // -1 until a scene has loaded.
  int ActiveSceneIndex() const { return _activeIndex; }

  void RunFixedUpdate() { _scene.RunFixedUpdate(); }
  void RunUpdate() { _scene.RunUpdate(); }
  void RunRoutinesAndTweens() { _scene.RunRoutinesAndTweens(); }
  // Deferred destruction, then a pending scene load. False when that load
  // failed (the current scene stays); true otherwise.
  bool EndOfFrame();

 private:
  Scene _scene;
  SceneBuilder _builder;
  std::optional<int> _pendingLoad;
  int _activeIndex = -1;
};

}  // namespace Engine
