/*
 * Counts each Vanishing timer down by the frame time and derives the scale from what is left: with
 * a latency of 0.5 and 0.25 left, the object stands at half its DefaultScale.
 */
#include "game/hazards/VanishingSystem.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

void VanishingSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int i : _vanishing->Iterate()) {
    Vanishing& vanishing = _vanishing->Get1(i);
    Engine::SceneObject* object = _vanishing->Get2(i).SceneObject.Get();
    // Ending here keeps the timer above zero below; the object is switched off at the last scale
    // written, which is not restored.
    if (vanishing.Timer <= dt) {
      if (object != nullptr) object->SetActive(false);
      _vanishing->GetEntity(i).Del<Vanishing>();
      continue;
    }
    vanishing.Timer -= dt;
    // A zero latency would divide by zero; such an effect is already over.
    const float t = vanishing.Latency > 0.0f ? std::clamp(vanishing.Timer / vanishing.Latency, 0.0f, 1.0f) : 0.0f;
    if (object != nullptr) object->GetTransform().SetLocalScale(vanishing.DefaultScale * t);
  }
}
