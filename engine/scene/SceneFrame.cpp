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
  const size_t count = _ordered.size();
  for (size_t i = 0; i < count; ++i) {
    SceneComponent* c = _ordered[i];
    if (c != nullptr && c->_live && c->_started) c->FixedUpdate();
  }
}

void Scene::RunUpdate() {
  IterationGuard guard(*this);
  const size_t count = _ordered.size();
  for (size_t i = 0; i < count; ++i) {
    SceneComponent* c = _ordered[i];
    if (c != nullptr && c->_live && !c->_started) {
      c->_started = true;
      c->Start();
    }
  }
  for (size_t i = 0; i < count; ++i) {
    SceneComponent* c = _ordered[i];
    if (c != nullptr && c->_live && c->_started) c->Update();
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
