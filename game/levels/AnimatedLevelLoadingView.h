// A loading view that plays show and hide animator states and, optionally, fills
// a progress slider. It starts visible with the scene.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Handles.h"
#include "engine/ui/Slider.h"
#include "game/levels/LevelLoadingView.h"

namespace Modules::LevelSpawner {

class AnimatedLevelLoadingView final : public LevelLoadingView {
 public:
  void Show() override;
  void Hide() override;
  void RecordProgress(float progress) override;
  void Enable();
  void Disable();

  bool IsShown() const { return _shown; }

  static void Describe(Engine::FieldList<AnimatedLevelLoadingView>& f);

  // Set in the editor.
  Engine::ComponentHandle<Engine::Animator> _animator;
  Engine::ComponentHandle<Engine::Ui::Slider> _progress;
  bool _hasProgressView = false;
  std::string _showCode = "Show";
  std::string _hideCode = "Hide";
  bool _shown = true;
};

}  // namespace Modules::LevelSpawner
