/*
 * Turns the followed runner's world position into a screen position for the tag, and hides the tag
 * through its canvas group's alpha when there is nothing to point at. The owner and carried height
 * given to SetOwner stay in force until its next call, while Place reads them again on each
 * update.
 */
#include "game/hud/PlayerMarker.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

void PlayerMarker::Describe(Engine::FieldList<PlayerMarker>& f) {
  f.Field("Tinted", &PlayerMarker::Tinted);
  f.Field("Group", &PlayerMarker::Group);
  f.Field("HeadHeight", &PlayerMarker::HeadHeight);
  f.Field("ScreenLift", &PlayerMarker::ScreenLift);
}

void PlayerMarker::Awake() { _mainCamera = Engine::Camera::Main(); }

void PlayerMarker::Init(Engine::Ecs::World&, Engine::Ecs::Entity screen) { screen.Get<PlayerMarkerView>().View = this; }

void PlayerMarker::SetColor(const Engine::Color& color) {
  for (auto& handle : Tinted) {
    // Only red, green and blue are taken; each image keeps its own alpha.
    if (Engine::Ui::Image* image = handle.Get())
      image->Color = Engine::Color(color.r, color.g, color.b, image->Color.a);
  }
}

void PlayerMarker::Place() {
  // The camera may come after the widget (screens are made before the level's camera rig).
  if (!_mainCamera) _mainCamera = Engine::Camera::Main();
  const Engine::Camera* camera = _mainCamera.Get();
  const Engine::SceneObject* owner = _owner.Get();
  Engine::Ui::CanvasGroup* group = Group.Get();
  if (owner == nullptr || camera == nullptr) {
    if (group != nullptr) group->Alpha = 0.0f;
    return;
  }
  Engine::Vec3 head = owner->GetTransform().Position() + Engine::Vec3(0.0f, HeadHeight, 0.0f);
  // With feet at y 0 and HeadHeight 2.3, a top plank at 3.0 lifts the point to 3.4; the default of
  // -1.0e9 leaves the head height in charge.
  head.y = std::max(head.y, _carriedTop + CarriedClearance);
  Engine::Vec3 screen = camera->WorldToScreenPoint(head);
  const bool visible = screen.z > camera->NearClipPlane;
  if (group != nullptr) group->Alpha = visible ? 1.0f : 0.0f;
  if (!visible) return;
  // On a screen 1920 pixels high the factor is 2, so a ScreenLift of 12 becomes 24 pixels.
  const float pixels = static_cast<float>(Engine::MainInput().ScreenHeight()) / 960.0f;
  screen.y += ScreenLift * pixels;
  screen.z = 0.0f;
  // Kept whole on screen: a runner at the edge still shows its whole tag.
  if (const auto* rect = Object().GetComponent<Engine::Ui::RectTransform>()) {
    const float half = rect->LayoutRect().Size().x * 0.5f;
    const float width = static_cast<float>(Engine::MainInput().ScreenWidth());
    // For a tag wider than the screen the lower bound would exceed the upper one, which std::clamp
    // does not allow, so x is then left alone.
    if (width > 2.0f * half) screen.x = std::clamp(screen.x, half, width - half);
  }
  GetTransform().SetPosition(screen);
}
