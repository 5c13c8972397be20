// What the level loader shows while a level loads: shown on a request, fed the
// progress every frame, hidden once the level is spawned.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Modules::LevelSpawner {

class LevelLoadingView : public Engine::SceneComponent {
 public:
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void RecordProgress(float progress) = 0;

  static void Describe(Engine::FieldList<LevelLoadingView>&) {}
};

}  // namespace Modules::LevelSpawner
