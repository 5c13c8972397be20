/*
 * Both components switch objects off in Awake; the list version skips handles that resolve to
 * null.
 */
#include "game/hazards/DebugObjects.h"

#include "engine/scene/SceneObject.h"

void HideInPlaymode::Awake() {
  for (const Engine::ObjectHandle& handle : GOForHide) {
    if (Engine::SceneObject* object = handle.Get()) object->SetActive(false);
  }
}

void DebugButtons::Awake() { Object().SetActive(false); }
