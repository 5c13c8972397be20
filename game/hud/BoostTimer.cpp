/*
 * Publishes the widget on its screen's entity as a BoostTimerView and passes progress to the two
 * images and visibility to the animator.
 */
#include "game/hud/BoostTimer.h"

#include "game/hud/PickupViews.h"

void BoostTimer::Describe(Engine::FieldList<BoostTimer>& f) {
  f.Field("Icon", &BoostTimer::Icon);
  f.Field("BackIcon", &BoostTimer::BackIcon);
  f.Field("animator", &BoostTimer::animator);
}

void BoostTimer::Init(Engine::Ecs::World&, Engine::Ecs::Entity screen) { screen.Get<BoostTimerView>().View = this; }

void BoostTimer::SetProgress(float progress) {
  Engine::Ui::Image* icon = Icon.Get();
  // Without Icon the back ring is not updated either.
  if (icon == nullptr) return;
  icon->SetFillAmount(progress);
  // The back ring peeks out a little ahead of the icon.
  if (Engine::Ui::Image* back = BackIcon.Get()) back->SetFillAmount(progress + 0.01f);
}

void BoostTimer::SetActive(bool value) {
  // The flag starts false, so hiding a new widget sends nothing to the animator, nor does
  // repeating a value.
  if (value == active) return;
  active = value;
  if (Engine::Animator* a = animator.Get()) a->SetBool(ActiveParameter, value);
}
