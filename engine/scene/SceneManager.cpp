/*
 * Runs the end of the frame for the one scene it owns, then any pending load. Old and new content
 * share that scene for a while, told apart by the held mark, so a failed build can be removed
 * without touching the old roots.
 */
#include "engine/scene/SceneManager.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace Engine {

SceneManager::SceneManager(GameClock& clock) : _scene(clock) { _scene._manager = this; }

SceneManager::~SceneManager() { _scene._manager = nullptr; }

bool SceneManager::EndOfFrame() {
  _scene.EndOfFrame();
  if (!_pendingLoad) return true;
  // The request is cleared before loading, so a LoadScene made by a callback during the load stays
  // pending for a later frame.
  const int index = *std::exchange(_pendingLoad, std::nullopt);
  return LoadSceneNow(index);
}

bool SceneManager::LoadSceneNow(int index) {
  if (!_builder) {
    Log::Error("SceneManager: no scene builder is set; cannot load scene " + std::to_string(index));
    return false;
  }
  _scene.BeginHolding();
  const bool built = _builder(index, *this);
  const std::vector<ObjectHandle> fresh = _scene.EndHolding();
  if (!built) {
    // Whatever it made never woke up, so it goes without callbacks.
    for (const ObjectHandle& h : fresh) {
      if (SceneObject* o = h.Get()) _scene.DestroyImmediate(*o);
    }
    Log::Error("SceneManager: there is no scene " + std::to_string(index) + "; the current scene stays");
    return false;
  }
  std::vector<ObjectHandle> old;
  for (SceneObject* root : _scene.Roots()) {
    if (root->_held || root->IsDontDestroyOnLoad()) continue;
    old.push_back(root->Handle());
  }
  // Destroying changes the root list, hence the handles collected first; a root already gone by
  // its turn gives null and is skipped.
  for (const ObjectHandle& h : old) {
    if (SceneObject* o = h.Get()) _scene.DestroyImmediate(*o);
  }
  // Set before the release, so the new content's Awake already sees the new index.
  _activeIndex = index;
  _scene.Release(fresh);
  return true;
}

}  // namespace Engine
