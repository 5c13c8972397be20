/*
 * Each switcher flips an on/off state and calls ShowNext or HideNext with the same index before
 * returning, so no routine or lock is involved.
 */
#include "game/screens/InstantSwitchers.h"

#include "engine/scene/SceneObject.h"

namespace UICoreECS {

void ActiveSwitcher::Show(int current) {
  if (Engine::SceneObject* target = _screen.Get()) target->SetActive(true);
  // Reached even when the handle is empty, so a missing target does not stall the chain.
  ShowNext(current);
}

void ActiveSwitcher::Hide(int current) {
  if (Engine::SceneObject* target = _screen.Get()) target->SetActive(false);
  HideNext(current);
}

void CanvasSwitcher::Show(int current) {
  if (auto* canvas = _canvas.Get()) canvas->SetEnabled(true);
  // Canvas and receiver are checked separately; either may be left unset.
  if (auto* raycaster = _raycaster.Get()) raycaster->SetEnabled(true);
  ShowNext(current);
}

void CanvasSwitcher::Hide(int current) {
  if (auto* canvas = _canvas.Get()) canvas->SetEnabled(false);
  if (auto* raycaster = _raycaster.Get()) raycaster->SetEnabled(false);
  HideNext(current);
}

void RaycasterSwitcher::Show(int current) {
  if (auto* raycaster = _raycaster.Get()) raycaster->SetEnabled(true);
  ShowNext(current);
}

void RaycasterSwitcher::Hide(int current) {
  if (auto* raycaster = _raycaster.Get()) raycaster->SetEnabled(false);
  HideNext(current);
}

}  // namespace UICoreECS
