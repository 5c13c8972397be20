// Objects that exist only for level editing or debugging hide themselves when
// the game runs.
#pragma once

#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

// Deactivates the listed objects when created.
class HideInPlaymode : public Engine::SceneComponent {
 public:
  std::vector<Engine::ObjectHandle> GOForHide;

  static void Describe(Engine::FieldList<HideInPlaymode>& f) { f.Field("GOForHide", &HideInPlaymode::GOForHide); }

 protected:
  void Awake() override;
};

// Deactivates its own object when created.
class DebugButtons : public Engine::SceneComponent {
 protected:
  void Awake() override;
};
