// A button: clicks when the pointer is released over it after a press on it;
// tints its image while held down; listeners run in the order added.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine::Ui {

class Button : public SceneComponent {
 public:
  bool Interactable = true;
  Color PressedColor{0.8f, 0.8f, 0.8f, 1.0f};   // multiplies the image's colour while held
  Color DisabledColor{0.6f, 0.6f, 0.6f, 0.7f};  // ... and while not interactable

  static void Describe(FieldList<Button>& f);

  void AddListener(std::function<void()> listener) { _listeners.push_back(std::move(listener)); }
  void RemoveAllListeners() { _listeners.clear(); }
  // Runs the listeners, as a click does.
  void Click();
  // Told of every button's click after its listeners (the game's click sound).
  static std::function<void(Button&)>& ClickObserver();

  // Held down with the pointer over it: drawn tinted and a little smaller.
  bool IsPressed() const { return _pressed; }
  void SetPressed(bool pressed) { _pressed = pressed; }

 protected:
  void OnDisable() override { _pressed = false; }

 private:
  std::vector<std::function<void()>> _listeners;
  bool _pressed = false;
};

}  // namespace Engine::Ui
