/*
 * Turns a click into setting one panel active or inactive, with the listener added from Awake or
 * Setup.
 */
#include "game/screens/PanelButton.h"

#include "engine/scene/SceneObject.h"

namespace UICoreECS::DefaultEntities {

void PanelButton::Click() {
  if (Engine::SceneObject* panel = _panel.Get()) panel->SetActive(_show);
}

void PanelButton::Setup(Engine::Ui::Button* button, Engine::ObjectHandle panel, bool show) {
  _button = button;
  _panel = panel;
  _show = show;
  // Before Awake the button is only stored; Awake then subscribes it.
  if (HasAwoken()) Subscribe();
}

void PanelButton::Subscribe() {
  Engine::Ui::Button* button = _button.Get();
  // Repeating Setup with the same button adds no second listener.
  if (button == nullptr || _subscribedTo == _button) return;
  _subscribedTo = _button;
  Engine::ComponentHandle<PanelButton> self(this);
  button->AddListener([self] {
    if (PanelButton* me = self.Get()) me->Click();
  });
}

}  // namespace UICoreECS::DefaultEntities
