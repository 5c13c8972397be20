/*
 * Looks up states and parameters by exact name with linear scans, so the first of any duplicates
 * wins; returned pointers point into the controller's own vectors.
 */
#include "engine/anim/AnimatorController.h"

namespace Engine {

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  const int i = StateIndex(name);
  return i < 0 ? nullptr : &States[static_cast<size_t>(i)];
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const AnimatorParameter& p : Parameters) {
    if (p.Name == name) return &p;
  }
  return nullptr;
}

int AnimatorController::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < States.size(); ++i) {
    if (States[i].Name == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::DefaultStateIndex() const {
  if (States.empty()) return -1;
  const int i = DefaultState.empty() ? 0 : StateIndex(DefaultState);
  // A default name that matches no state falls back to index 0.
  return i < 0 ? 0 : i;
}

}  // namespace Engine
