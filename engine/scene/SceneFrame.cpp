// The frame phases of the scene.
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"

namespace Engine {

// Keeps the creation-order list from being compacted under a running loop; loops go
// by index up to the size they started with, so components added meanwhile wait for
// the next pass.
struct Scene::IterationGuard {
  explicit IterationGuard(Scene& scene) : Owner(scene) { ++Owner._iterating; }
  ~IterationGuard() { --Owner._iterating; }
  IterationGuard(const IterationGuard&) = delete;
  IterationGuard& operator=(const IterationGuard&) = delete;
  Scene& Owner;
};

void Scene::RunFixedUpdate() {
  IterationGuard guard(*this);
  const size_t count = _fixedStep.Size();
  for (size_t i = 0; i < count; ++i) {
    SceneComponent* c = _fixedStep.At(i);
    if (c == nullptr || !c->_live || !c->_started) continue;
    if (!c->_typeEntry->NoFixedUpdate) c->FixedUpdate();
    // The base one ran (now or for another of its type): nothing to call again.
    // The slot says whether the call destroyed the component.
    if (_fixedStep.At(i) == c && c->_typeEntry->NoFixedUpdate) _fixedStep.Remove(*c);
  }
}

void Scene::RunUpdate() {
  IterationGuard guard(*this);
  // Both counts are taken first: components made by a Start wait for the next frame.
  const size_t starting = _toStart.Size();
  const size_t updating = _perFrame.Size();
  for (size_t i = 0; i < starting; ++i) {
    SceneComponent* c = _toStart.At(i);
    if (c != nullptr && c->_live && !c->_started) {
      c->_started = true;
      _toStart.Remove(*c);
      c->Start();
    }
  }
  for (size_t i = 0; i < updating; ++i) {
    SceneComponent* c = _perFrame.At(i);
    if (c == nullptr || !c->_live || !c->_started) continue;
    if (!c->_typeEntry->NoUpdate) c->Update();
    if (_perFrame.At(i) == c && c->_typeEntry->NoUpdate) _perFrame.Remove(*c);
  }
}

void Scene::RunRoutinesAndTweens() {
  _routines->Advance();
  _tweens->Advance();
}

void Scene::EndOfFrame() {
  // Destruction callbacks may ask for more destruction; it happens in this same pass.
  for (size_t i = 0; i < _pendingDestroy.size(); ++i) {
    const PendingDestroy pending = _pendingDestroy[i];
    if (SceneObject* o = pending.Object.Get()) {
      DestroyObjectNow(*o);
    } else if (SceneComponent* c = pending.Component.Get()) {
      DestroyComponentNow(*c);
    }
  }
  _pendingDestroy.clear();
  CompactOrder();
}

}  // namespace Engine
