// A settings toggle for sound effects or music: shows one of two child views for
// the current choice and flips it on a press with a little bounce, like the
// vibration toggle beside it.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "game/sound/SoundSettings.h"

namespace Modules::Sound {

class SoundSwitchButton : public Engine::SceneComponent {
 public:
  static constexpr float PressedScale = 1.1f;
  static constexpr float BounceSeconds = 0.2f;

  std::string _channel = "sound";      // "sound" or "music"
  Engine::ObjectHandle _activeView;    // shown while it is on
  Engine::ObjectHandle _inActiveView;  // shown while it is off

  static void Describe(Engine::FieldList<SoundSwitchButton>& f) {
    f.Field("_channel", &SoundSwitchButton::_channel);
    f.Field("_activeView", &SoundSwitchButton::_activeView);
    f.Field("_inActiveView", &SoundSwitchButton::_inActiveView);
  }

  bool On() const;
  void UpdateView();
  void OnPointerDown(const Engine::PointerEventData& data) override;

 protected:
  void Awake() override;

 private:
  bool IsMusic() const { return _channel == "music"; }

  std::shared_ptr<SoundSettings> _settings;
};

}  // namespace Modules::Sound
