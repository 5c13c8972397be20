// The settings panel's vibration toggle: shows one of two child views for the
// current choice, flips it on a press with a little bounce, and buzzes when it
// turns vibration on.
#pragma once

#include <memory>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "game/utils/VibroService.h"

namespace Modules::VibroService {

class VibroSwitchButton : public Engine::SceneComponent {
 public:
  static constexpr float PressedScale = 1.1f;
  static constexpr float BounceSeconds = 0.2f;

  Engine::ObjectHandle _activeView;    // shown while vibration is on
  Engine::ObjectHandle _inActiveView;  // shown while it is off

  static void Describe(Engine::FieldList<VibroSwitchButton>& f) {
    f.Field("_activeView", &VibroSwitchButton::_activeView);
    f.Field("_inActiveView", &VibroSwitchButton::_inActiveView);
  }

  void UpdateView();
  void OnPointerDown(const Engine::PointerEventData& data) override;

  const std::shared_ptr<VibroSettings>& Settings() const { return _playerSettings; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  std::shared_ptr<VibroSettings> _playerSettings;
};

}  // namespace Modules::VibroService
