#include "game/screens/ShowScreenButton.h"

#include "game/screens/ScreenComponents.h"

namespace UICoreECS::DefaultEntities {

void ShowScreenButton::Init(Engine::Ecs::World& world, Engine::Ecs::Entity) { _world = &world; }

void ShowScreenButton::Click() {
  if (_world == nullptr) return;
  ShowScreenTag& tag = _world->NewEntity().Get<ShowScreenTag>();
  tag.ID = _targetID;
  tag.Layer = _targetLayer;
}

void ShowScreenButton::Setup(Engine::Ui::Button* button, int targetID, int targetLayer) {
  _button = button;
  _targetID = targetID;
  _targetLayer = targetLayer;
  if (HasAwoken()) Subscribe();
}

void ShowScreenButton::Subscribe() {
  Engine::Ui::Button* button = _button.Get();
  if (button == nullptr || _subscribedTo == _button) return;
  _subscribedTo = _button;
  Engine::ComponentHandle<ShowScreenButton> self(this);
  button->AddListener([self] {
    if (ShowScreenButton* me = self.Get()) me->Click();
  });
}

}  // namespace UICoreECS::DefaultEntities
