/*
 * Plays the loading screen's show and hide states and passes progress to an optional slider. Show
 * activates the object before playing; Hide leaves it active, and Disable is what switches it off.
 */
#include "game/levels/AnimatedLevelLoadingView.h"

#include "engine/scene/SceneObject.h"

namespace Modules::LevelSpawner {

void AnimatedLevelLoadingView::Show() {
  Enable();
  // A repeated Show resets the slider through Enable but does not restart the animation. As _shown
  // starts true, the show state plays only after a Hide.
  if (!_shown) {
    if (Engine::Animator* animator = _animator.Get()) animator->Play(_showCode, 0, 0.0f);
    _shown = true;
  }
}

void AnimatedLevelLoadingView::Hide() {
  if (Engine::Animator* animator = _animator.Get()) animator->Play(_hideCode, 0, 0.0f);
  _shown = false;
}

void AnimatedLevelLoadingView::RecordProgress(float progress) {
  // The flag decides, not the handle: while it is false, even an assigned slider is left alone.
  if (!_hasProgressView) return;
  if (Engine::Ui::Slider* slider = _progress.Get()) slider->SetValue(progress);
}

void AnimatedLevelLoadingView::Enable() {
  Object().SetActive(true);
  if (!_hasProgressView) return;
  if (Engine::Ui::Slider* slider = _progress.Get()) slider->SetValue(0.0f);
}

void AnimatedLevelLoadingView::Disable() { Object().SetActive(false); }

void AnimatedLevelLoadingView::Describe(Engine::FieldList<AnimatedLevelLoadingView>& f) {
  f.Include<LevelLoadingView>();
  f.Field("_animator", &AnimatedLevelLoadingView::_animator);
  f.Field("_progress", &AnimatedLevelLoadingView::_progress);
  f.Field("_hasProgressView", &AnimatedLevelLoadingView::_hasProgressView);
  f.Field("_showCode", &AnimatedLevelLoadingView::_showCode);
  f.Field("_hideCode", &AnimatedLevelLoadingView::_hideCode);
  f.Field("_shown", &AnimatedLevelLoadingView::_shown);
}

}  // namespace Modules::LevelSpawner
