// Walks the UI the way it is drawn: active canvases by sort order (ties in
// creation order), and each canvas's widgets depth first in child order, with
// the canvas groups above each widget added up. Layout runs first, so every
// widget's screen rectangle is current.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Engine::Ui {

class Canvas;

// The screen size when no window tells us one (headless runs).
inline constexpr Vec2 kDefaultScreen{540.0f, 960.0f};

// Active, enabled canvases, lowest sort order first.
std::vector<Canvas*> CanvasesInDrawOrder(Scene& scene);

struct WidgetVisit {
  SceneObject& Object;
  const Rect& Area;  // screen pixels, as drawn and hit
  const GroupState& Groups;
  float Scale;  // canvas pixels per reference unit
};

// Calls `fn` for `canvas`'s object and every active object below it, parents
// before children.
void VisitWidgets(Canvas& canvas, const std::function<void(const WidgetVisit&)>& fn);

// Lays out every canvas of the scene for a screen of `screen` pixels. Cheap when
// nothing changed: a widget is placed again only when its fields, its object's
// local position or scale, or its parent's rectangle changed, and the list of
// widgets is walked again only after the scene's structure changed.
void UpdateLayout(Scene& scene, const Vec2& screen);

}  // namespace Engine::Ui
