// Sends the primary pointer to the UI, once per frame before the world sees it.
// Only canvases with an enabled CanvasInputReceiver take part; the top-most hit
// graphic wins (higher sort order first, then later in the hierarchy). A press
// on it goes to OnPointerDown of every component on the hit object and its
// ancestors up to the canvas, and to the nearest button or slider above it.
// A button clicks when the press is released over the same button; moving off
// and letting go there is a cancelled press.
#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Handles.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Engine::Ui {

class Button;
class Slider;

struct UiHit {
  SceneObject* Object = nullptr;  // the graphic's object
  bool Interactable = false;      // the canvas groups above it allow interaction
};

class UiInput {
 public:
  // Lays out the scene's canvases for `screen` and handles this frame's pointer.
  // True when the pointer belongs to the UI this frame: a press that landed on
  // it, or the hold and release of such a press. The world must not get it.
  bool Dispatch(Scene& scene, const Vec2& screen, bool pointerDown, bool held, bool pointerUp, const Vec2& position);

  // The top-most graphic under `position` that takes pointer events (layout must be current).
  static UiHit HitTest(Scene& scene, const Vec2& position);

  bool IsPointerCaptured() const { return _captured; }

 private:
  ComponentHandle<Button> _pressedButton;
  ComponentHandle<Slider> _draggedSlider;
  bool _captured = false;
};

}  // namespace Engine::Ui
