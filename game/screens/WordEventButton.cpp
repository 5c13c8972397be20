#include "game/screens/WordEventButton.h"

namespace UICoreECS {

void WordEventButton::Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) {
  _world = world;
  _screen = screen;
}

void WordEventButton::SetButton(Engine::Ui::Button* button) {
  _button = button;
  if (HasAwoken()) Subscribe();
}

void WordEventButton::Awake() { Subscribe(); }

void WordEventButton::Subscribe() {
  Engine::Ui::Button* button = _button.Get();
  if (button == nullptr || _subscribedTo == _button) return;
  _subscribedTo = _button;
  // The button may outlive this component: the listener checks a handle, not a pointer.
  Engine::ComponentHandle<WordEventButton> self(this);
  button->AddListener([self] {
    if (WordEventButton* me = self.Get()) me->Do();
  });
}

}  // namespace UICoreECS
