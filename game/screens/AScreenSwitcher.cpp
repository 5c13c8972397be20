/*
 * Moves a screen's show and hide chains from step to step, and passes lock requests to the screen.
 */
#include "game/screens/AScreenSwitcher.h"

#include "game/screens/ECSUIScreen.h"

namespace UICoreECS {

void AScreenSwitcher::Init(ECSUIScreen& screen) { _uiScreen = &screen; }

ECSUIScreen* AScreenSwitcher::UiScreen() const { return _uiScreen.Get(); }

void AScreenSwitcher::SetUiScreen(ECSUIScreen* screen) { _uiScreen = screen; }

void AScreenSwitcher::ShowNext(int current) {
  ECSUIScreen* screen = _uiScreen.Get();
  if (screen == nullptr) return;
  // The position travels with the call: Show(0) hands over to chain[1] as Show(1), and a null next
  // ends the chain.
  if (AScreenSwitcher* next = screen->Next(screen->ShowChain(), current)) next->Show(current + 1);
}

void AScreenSwitcher::HideNext(int current) {
  ECSUIScreen* screen = _uiScreen.Get();
  if (screen == nullptr) return;
  if (AScreenSwitcher* next = screen->Next(screen->HideChain(), current)) next->Hide(current + 1);
}

void AScreenSwitcher::LockChain() {
  if (ECSUIScreen* screen = _uiScreen.Get()) screen->LockSwithcer(this);
}

void AScreenSwitcher::UnlockChain() {
  // Passing false skips StopChain, so the holder's step runs on.
  if (ECSUIScreen* screen = _uiScreen.Get()) screen->UnlockSwithcer(false);
}

}  // namespace UICoreECS
