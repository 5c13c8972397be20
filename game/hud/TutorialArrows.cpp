#include "game/hud/TutorialArrows.h"

#include "engine/scene/SceneObject.h"
#include "game/hud/HudViews.h"

void TutorialArrows::Describe(Engine::FieldList<TutorialArrows>& f) {
  f.Field("ArrowImages", &TutorialArrows::ArrowImages);
}

void TutorialArrows::Awake() {
  _defaultPos = GetTransform().Position();
  _mainCamera = Engine::Camera::Main();
}

void TutorialArrows::Init(Engine::Ecs::World& /*world*/, Engine::Ecs::Entity screen) {
  screen.Get<TutorialArrowsView>().View = this;
}

void TutorialArrows::Follow() {
  if (!_mainCamera) _mainCamera = Engine::Camera::Main();
  const Engine::SceneObject* owner = _lastOwner.Get();
  const Engine::Camera* camera = _mainCamera.Get();
  if (owner == nullptr || camera == nullptr) {
    GetTransform().SetPosition(_defaultPos);
    return;
  }
  GetTransform().SetPosition(camera->WorldToScreenPoint(owner->GetTransform().Position()));
}
