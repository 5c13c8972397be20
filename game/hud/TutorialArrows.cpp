/*
 * Each Follow projects the owner's position onto the screen, lifts that point clear of the listed
 * rectangles and moves the widget there. With no owner or no camera the widget goes back to the
 * position recorded in Awake.
 */
#include "game/hud/TutorialArrows.h"

#include "engine/scene/SceneObject.h"
#include "game/hud/HudViews.h"

void TutorialArrows::Describe(Engine::FieldList<TutorialArrows>& f) {
  f.Field("ArrowImages", &TutorialArrows::ArrowImages);
  f.Field("KeepClearOf", &TutorialArrows::KeepClearOf);
}

void TutorialArrows::Awake() {
  // Has to be read before the first Follow moves the widget, as this is where it parks.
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
  Engine::Vec3 point = camera->WorldToScreenPoint(owner->GetTransform().Position());
  if (const auto* self = Object().GetComponent<Engine::Ui::RectTransform>()) {
    // The overlap test treats the point as the widget's centre, with half its size on each side.
    const Engine::Vec2 half = self->LayoutRect().Size() * 0.5f;
    // Lifting clear of one rectangle may land on the next: go again until none is hit.
    for (size_t pass = 0; pass <= KeepClearOf.size(); ++pass) {
      bool moved = false;
      for (const auto& handle : KeepClearOf) {
        const Engine::Ui::RectTransform* clear = handle.Get();
        // A rectangle whose object is inactive does not push the arrows away.
        if (clear == nullptr || !clear->Object().ActiveInHierarchy()) continue;
        const Engine::Ui::Rect& r = clear->ScreenRect();
        const bool overlaps = point.x + half.x > r.Min.x && point.x - half.x < r.Max.x && point.y + half.y > r.Min.y &&
                              point.y - half.y < r.Max.y;
        if (overlaps) {
          // The comparisons are strict, so touching edges do not overlap: with a top edge at 100
          // and a half height of 20, y becomes 120 and the same rectangle no longer counts as hit.
          point.y = r.Max.y + half.y;
          moved = true;
        }
      }
      if (!moved) break;
    }
  }
  GetTransform().SetPosition(point);
}
