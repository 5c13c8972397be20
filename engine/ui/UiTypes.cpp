/*
 * Enters the UI component classes in the shared registry under text names.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Engine {

// A lookup by name needs the exact string given here, so renaming a class doesn't call for a new
// string, and changing a string affects whoever looks it up.
void RegisterUiTypes() {
  ComponentTypes().Register<Ui::Canvas>("Canvas");
  ComponentTypes().Register<Ui::RectTransform>("RectTransform");
  ComponentTypes().Register<Ui::Image>("Image");
  ComponentTypes().Register<Ui::Label>("Label");
  ComponentTypes().Register<Ui::Button>("Button");
  ComponentTypes().Register<Ui::Slider>("Slider");
  ComponentTypes().Register<Ui::CanvasGroup>("CanvasGroup");
  ComponentTypes().Register<Ui::CanvasInputReceiver>("CanvasInputReceiver");
}

}  // namespace Engine
