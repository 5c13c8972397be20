// A horizontal slider from 0 to 1: its fill widget's right anchor follows the
// value, and a press or drag on it sets the value from the pointer.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

namespace Engine::Ui {

class Slider : public SceneComponent {
 public:
  bool Interactable = true;
  ObjectHandle FillRect;  // an object with a RectTransform

  static void Describe(FieldList<Slider>& f);

  float Value() const { return _value; }
  void SetValue(float value);
  void AddListener(std::function<void(float)> listener) { _listeners.push_back(std::move(listener)); }

  // Moves the fill to the value; layout calls it.
  void ApplyFill() const;

 private:
  float _value = 0.0f;
  std::vector<std::function<void(float)>> _listeners;
};

}  // namespace Engine::Ui
