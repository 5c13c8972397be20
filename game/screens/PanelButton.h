// A button that shows or hides a panel inside a screen (a settings card, say)
// without a screen request: the panel belongs to the screen it sits on.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "engine/ui/Button.h"

namespace UICoreECS::DefaultEntities {

class PanelButton : public Engine::SceneComponent {
 public:
  static void Describe(Engine::FieldList<PanelButton>& f) {
    f.Field("_button", &PanelButton::_button);
    f.Field("_panel", &PanelButton::_panel);
    f.Field("_show", &PanelButton::_show);
  }

  // Sets the panel active when `_show`, inactive otherwise.
  void Click();
  void Setup(Engine::Ui::Button* button, Engine::ObjectHandle panel, bool show);

 protected:
  void Awake() override { Subscribe(); }

 private:
  void Subscribe();

  Engine::ComponentHandle<Engine::Ui::Button> _button;
  Engine::ComponentHandle<Engine::Ui::Button> _subscribedTo;
  Engine::ObjectHandle _panel;
  bool _show = true;
};

}  // namespace UICoreECS::DefaultEntities
