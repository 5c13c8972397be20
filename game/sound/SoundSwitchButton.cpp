/*
 * Links one toggle in the scene to the shared SoundSettings. Awake finds the settings, a press
 * flips the channel's switch there, and UpdateView reads the result back to choose the child view.
 * A null _settings marks the button as inert: it then reads as off and ignores presses.
 */
#include "game/sound/SoundSwitchButton.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Tweens.h"
#include "game/frame/AppContainer.h"
#include "game/sound/SoundCues.h"

namespace Modules::Sound {

void SoundSwitchButton::Awake() {
  using Modules::Root::ContainerComponentModel::AppContainer;
  if (_channel != "sound" && _channel != "music") {
    Engine::Log::Error("<color=orange>SoundSwitchButton:</color> _channel is \"" + _channel +
                       "\"; it must be \"sound\" or \"music\"");
    // Returning here skips UpdateView, so with a wrong channel both child views stay as the scene
    // has them.
    _settings = nullptr;
    return;
  }
  AppContainer* app = AppContainer::Instance();
  // Without the start scene's services the toggle cannot work; say so and stay inert.
  if (app == nullptr || !app->TryGetComponent(_settings) || _settings == nullptr) {
    Engine::Log::Error("<color=orange>SoundSwitchButton:</color> no SoundSettings in the application container");
    _settings = nullptr;
  }
  UpdateView();
}

bool SoundSwitchButton::On() const {
  if (_settings == nullptr) return false;
  return IsMusic() ? _settings->MusicOn() : _settings->SoundOn();
}

// Nothing here listens for changes, so a switch flipped elsewhere shows only after another call to
// this.
void SoundSwitchButton::UpdateView() {
  const bool on = On();
  if (Engine::SceneObject* active = _activeView.Get()) active->SetActive(on);
  if (Engine::SceneObject* inactive = _inActiveView.Get()) inactive->SetActive(!on);
}

void SoundSwitchButton::OnPointerDown(const Engine::PointerEventData&) {
  if (_settings == nullptr) return;
  if (IsMusic()) {
    _settings->SetMusic(!_settings->MusicOn());
  } else {
    _settings->SetSound(!_settings->SoundOn());
  }
  UpdateView();
  Engine::Transform& transform = GetTransform();
  // A quick second press would otherwise leave the earlier tween running against the new one; the
  // scale then jumps to 1.1 and eases back to 1 over 0.2 seconds.
  Engine::StopTweens(transform);
  transform.SetLocalScale(Engine::Vec3(PressedScale));
  Engine::TweenScale(transform, Engine::Vec3(PressedScale), Engine::Vec3(1.0f), BounceSeconds);
  // The toggle answers with its click (silent, of course, when sound was just turned off).
  Engine::MainAudio().Play(Cues::Click, 0.7f);
}

}  // namespace Modules::Sound
