// Alpha and pointer rules for a whole subtree. Nested groups multiply their
// alpha and both have to allow interaction and hits.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine::Ui {

class CanvasGroup : public SceneComponent {
 public:
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;

  static void Describe(FieldList<CanvasGroup>& f);
};

// What the groups above an object (itself included) add up to.
struct GroupState {
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;

  GroupState With(const CanvasGroup& group) const {
    return {Alpha * group.Alpha, Interactable && group.Interactable, BlocksRaycasts && group.BlocksRaycasts};
  }
};

// Only canvases that carry an enabled receiver take pointer events.
class CanvasInputReceiver : public SceneComponent {
 public:
  static void Describe(FieldList<CanvasInputReceiver>&) {}
};

}  // namespace Engine::Ui
