// A button that asks for a screen (layer and id set in the editor). Before its
// screen has handed it the world, a click does nothing.
#pragma once

#include "engine/ecs/WorldRef.h"

#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"
#include "game/screens/AUIEntity.h"

namespace UICoreECS::DefaultEntities {

class ShowScreenButton : public AUIEntity {
 public:
  static void Describe(Engine::FieldList<ShowScreenButton>& f) {
    f.Field("_button", &ShowScreenButton::_button);
    f.Field("_targetID", &ShowScreenButton::_targetID);
    f.Field("_targetLayer", &ShowScreenButton::_targetLayer);
  }

  void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) override;
  // What a click does: one request for the target screen.
  void Click();

  void Setup(Engine::Ui::Button* button, int targetID, int targetLayer);

 protected:
  void Awake() override { Subscribe(); }

 private:
  void Subscribe();

  Engine::ComponentHandle<Engine::Ui::Button> _button;
  Engine::ComponentHandle<Engine::Ui::Button> _subscribedTo;
  int _targetID = 0;
  int _targetLayer = 0;
  Engine::Ecs::WorldRef _world;
};

}  // namespace UICoreECS::DefaultEntities
