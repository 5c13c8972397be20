/*
 * Routes one pointer through a press, hold and release. Dispatch refreshes the layout first, since
 * hit testing and slider dragging read the screen rectangles it sets. A press picks the button and
 * slider to track, later frames update them, and the release clears that state and may click. The
 * captured flag spans the whole gesture, so the UI keeps the pointer even after it leaves the
 * widget.
 */
#include "engine/ui/UiInput.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTree.h"

namespace Engine::Ui {
namespace {

bool TakesInput(const Canvas& canvas) {
  for (CanvasInputReceiver* r : canvas.Object().GetComponents<CanvasInputReceiver>()) {
    if (r->IsActiveAndEnabled()) return true;
  }
  return false;
}

// Searches from the object up to and including the stop, passing over disabled components.
template <class T>
T* NearestUp(SceneObject* object, const SceneObject& stop) {
  for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
    for (T* c : o->GetComponents<T>()) {
      if (c->IsActiveAndEnabled()) return c;
    }
    if (o == &stop) break;
  }
  return nullptr;
}

SceneObject* CanvasRootOf(SceneObject* object) {
  Canvas* canvas = object == nullptr ? nullptr : object->GetComponentInParent<Canvas>();
  return canvas == nullptr ? nullptr : &canvas->Object();
}

// Hit tests afresh, so a graphic of something else on top of the button counts as being off it.
bool OverButton(Scene& scene, const Vec2& position, const Button& button) {
  const UiHit hit = UiInput::HitTest(scene, position);
  if (hit.Object == nullptr) return false;
  const SceneObject* root = CanvasRootOf(hit.Object);
  return root != nullptr && NearestUp<Button>(hit.Object, *root) == &button;
}

// With a left edge at 100 and a width of 200, a pointer at 150 sets 0.25. Beyond the edges the
// fraction passed on is below 0 or above 1; a rectangle without width is skipped to avoid dividing
// by zero.
void DragSlider(Slider& slider, const Vec2& position) {
  const RectTransform* rt = slider.GetComponent<RectTransform>();
  if (rt == nullptr) return;
  const Rect& r = rt->ScreenRect();
  if (r.Size().x <= 0.0f) return;
  slider.SetValue((position.x - r.Min.x) / r.Size().x);
}

}  // namespace

UiHit UiInput::HitTest(Scene& scene, const Vec2& position) {
  std::vector<Canvas*> canvases = CanvasesInDrawOrder(scene);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    if (!TakesInput(canvas)) continue;
    UiHit best;
    VisitWidgets(canvas, [&](const WidgetVisit& w) {
      if (!w.Groups.BlocksRaycasts || !w.Area.Contains(position)) return;
      for (Graphic* g : w.Object.GetComponents<Graphic>()) {
        if (g->IsActiveAndEnabled() && g->RaycastTarget) {
          best = {&w.Object, w.Groups.Interactable};  // later in the hierarchy is on top
          return;
        }
      }
    });
    // A canvas without a hit lets the next one below it try.
    if (best.Object != nullptr) return best;
  }
  return {};
}

bool UiInput::Dispatch(Scene& scene, const Vec2& screen, bool pointerDown, bool held, bool pointerUp,
                       const Vec2& position) {
  UpdateLayout(scene, screen);
  // Read before the release clears the flag, so the release frame still reports the pointer as
  // taken.
  bool consumed = _captured;

  if (pointerDown) {
    _pressedButton = {};
    _draggedSlider = {};
    const UiHit hit = HitTest(scene, position);
    _captured = consumed = hit.Object != nullptr;
    if (hit.Object != nullptr) {
      SceneObject& root = *CanvasRootOf(hit.Object);
      PointerEventData data;
      data.Position = position;
      for (SceneObject* o = hit.Object; o != nullptr; o = o->Parent()) {
        o->SendToComponents([&](SceneComponent& c) { c.OnPointerDown(data); });
        if (o == &root) break;
      }
      if (hit.Interactable) {
        // A button that isn't interactable still ends the search, so the press doesn't pass to
        // another button further up.
        if (Button* b = NearestUp<Button>(hit.Object, root); b != nullptr && b->Interactable) {
          _pressedButton = ComponentHandle<Button>::From(b->BaseHandle());
        }
        if (Slider* s = NearestUp<Slider>(hit.Object, root); s != nullptr && s->Interactable) {
          _draggedSlider = ComponentHandle<Slider>::From(s->BaseHandle());
          DragSlider(*s, position);
        }
      }
    }
  }

  Button* pressed = _pressedButton.Get();
  if (pressed != nullptr && !pressed->IsActiveAndEnabled()) pressed = nullptr;
  // A press and release within one frame, with held false, never shows as pressed, yet it still
  // clicks below. The slider has then already been set in the press branch.
  const bool down = held || (pointerDown && !pointerUp);
  if (pressed != nullptr) pressed->SetPressed(down && pressed->Interactable && OverButton(scene, position, *pressed));
  if (Slider* s = _draggedSlider.Get(); s != nullptr && down && s->IsActiveAndEnabled() && s->Interactable) {
    DragSlider(*s, position);
  }

  if (pointerUp) {
    // The gesture's state is cleared before Click runs its handlers; the local pointer carries the
    // button that far.
    _pressedButton = {};
    _draggedSlider = {};
    _captured = false;
    if (pressed != nullptr) {
      pressed->SetPressed(false);
      if (pressed->Interactable && OverButton(scene, position, *pressed)) pressed->Click();
    }
  }
  return consumed;
}

}  // namespace Engine::Ui
