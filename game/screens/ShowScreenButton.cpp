/*
 * Turns clicks into ShowScreenTag entities in the world received at Init. Subscribing is separate
 * and starts from Awake or Setup, so the button can be listening before a world is known.
 */
#include "game/screens/ShowScreenButton.h"

#include "game/screens/ScreenComponents.h"

namespace UICoreECS::DefaultEntities {

void ShowScreenButton::Init(Engine::Ecs::World& world, Engine::Ecs::Entity) { _world = world; }

void ShowScreenButton::Click() {
  // Nothing to ask before the screen handed over a world, or once that world is gone.
  Engine::Ecs::World* world = _world.Get();
  if (world == nullptr) return;
  ShowScreenTag& tag = world->NewEntity().Get<ShowScreenTag>();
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
  // A second listener on the same button would make one click send two requests.
  if (button == nullptr || _subscribedTo == _button) return;
  _subscribedTo = _button;
  // The listener holds a handle, so a click after this component is gone does nothing.
  Engine::ComponentHandle<ShowScreenButton> self(this);
  button->AddListener([self] {
    if (ShowScreenButton* me = self.Get()) me->Click();
  });
}

}  // namespace UICoreECS::DefaultEntities
