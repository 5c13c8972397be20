// A UI entity with a button: a click runs the subclass's Do(). The world and
// the screen's entity are stored at Init for Do() to use.
#pragma once

#include "engine/ecs/WorldRef.h"

#include "engine/ecs/Entity.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/screens/AUIEntity.h"

namespace UICoreECS {

class WordEventButton : public AUIEntity {
 public:
  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  // What a click does.
  virtual void Do() = 0;

  Engine::Ui::Button* GetButton() const { return _button.Get(); }
  // Also subscribes when the component is already alive (code-built screens).
  void SetButton(Engine::Ui::Button* button);

  template <class T>
  static void DescribeBase(Engine::FieldList<T>& f) {
    f.Field("_button", &WordEventButton::_button);
  }

 protected:
  // Subscribes Do() to the button's click when the component comes to life.
  void Awake() override;

  Engine::Ecs::WorldRef _world;
  Engine::Ecs::Entity _screen;

 private:
  void Subscribe();

  Engine::ComponentHandle<Engine::Ui::Button> _button;
  Engine::ComponentHandle<Engine::Ui::Button> _subscribedTo;
};

}  // namespace UICoreECS
