// The base of the steps of a screen's show and hide chains. The base behaviour
// only hands over to the next switcher of the chain; subclasses give a step its
// effect. Subclasses that override Show(int) or Hide(int) should add
// `using AScreenSwitcher::Show; using AScreenSwitcher::Hide;` to keep Show()/Hide().
#pragma once

#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

namespace UICoreECS {

class ECSUIScreen;

class AScreenSwitcher : public Engine::SceneComponent {
 public:
  virtual void Init(ECSUIScreen& screen);
  // Stops a running timed step; nothing for instant ones.
  virtual void StopChain() {}
  virtual void Show(int current) { ShowNext(current); }
  virtual void Hide(int current) { HideNext(current); }
  // Hand over to the switcher after position `current` of the show (hide) chain.
  virtual void ShowNext(int current);
  virtual void HideNext(int current);

  void Show() { Show(0); }
  void Hide() { Hide(0); }
  // Takes the screen's lock, stopping the chain of the switcher that held it.
  void LockChain();
  // Releases the lock without stopping anything.
  void UnlockChain();

  ECSUIScreen* UiScreen() const;
  void SetUiScreen(ECSUIScreen* screen);

 private:
  Engine::ComponentHandle<ECSUIScreen> _uiScreen;
};

}  // namespace UICoreECS
