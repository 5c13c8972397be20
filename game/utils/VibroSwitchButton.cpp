#include "game/utils/VibroSwitchButton.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Tweens.h"
#include "engine/sdk/Haptics.h"
#include "game/frame/AppContainer.h"

namespace Modules::VibroService {

void VibroSwitchButton::Awake() {
  using Modules::Root::ContainerComponentModel::AppContainer;
  AppContainer* app = AppContainer::Instance();
  // Without the start scene's services the toggle cannot work; say so and stay inert.
  if (app == nullptr || !app->TryGetComponent(_playerSettings) || _playerSettings == nullptr) {
    Engine::Log::Error("<color=orange>VibroSwitchButton:</color> no VibroSettings in the application container");
    _playerSettings = nullptr;
  }
  UpdateView();
}

void VibroSwitchButton::OnEnable() {
  // Another toggle (the other settings card) may have switched it while this one was hidden.
  UpdateView();
}

void VibroSwitchButton::UpdateView() {
  const bool on = VibroSettings::VibroEnabled();
  if (Engine::SceneObject* active = _activeView.Get()) active->SetActive(on);
  if (Engine::SceneObject* inactive = _inActiveView.Get()) inactive->SetActive(!on);
}

void VibroSwitchButton::OnPointerDown(const Engine::PointerEventData&) {
  if (_playerSettings == nullptr) return;
  _playerSettings->SetVibro(!VibroSettings::VibroEnabled());
  _playerSettings->Save();
  UpdateView();
  Engine::Transform& transform = GetTransform();
  Engine::StopTweens(transform);
  transform.SetLocalScale(Engine::Vec3(PressedScale));
  // On real time: the toggle also sits on the pause card, where the game clock stands still.
  Engine::TweenScale(transform, Engine::Vec3(PressedScale), Engine::Vec3(1.0f), BounceSeconds, Engine::Ease::OutQuad,
                     Engine::TweenTime::Real);
  // Switching on answers with a buzz at once; switching off stays silent. The
  // toggle is the phone's own feedback, so no controller rumble.
  if (VibroSettings::VibroEnabled()) Engine::MainHaptics().PlaySuccess({.GamepadRumble = false});
}

}  // namespace Modules::VibroService
