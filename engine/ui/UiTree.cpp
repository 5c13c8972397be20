#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"

namespace Engine::Ui {
namespace {

void Visit(SceneObject& object, const Rect& parentArea, GroupState groups, float scale,
           const std::function<void(const WidgetVisit&)>& fn) {
  if (!object.ActiveInHierarchy()) return;
  for (CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
    if (g->IsActiveAndEnabled()) groups = groups.With(*g);
  }
  const RectTransform* rt = object.GetComponent<RectTransform>();
  const Rect& area = rt != nullptr ? rt->ScreenRect() : parentArea;
  fn(WidgetVisit{object, area, groups, scale});
  for (const Transform* child : object.GetTransform().Children()) Visit(child->Object(), area, groups, scale, fn);
}

void Layout(SceneObject& object, const Rect& parent, float scale, Vec2 inherited) {
  if (!object.ActiveInHierarchy()) return;
  RectTransform* rt = object.GetComponent<RectTransform>();
  const Vec3 local = object.GetTransform().LocalScale();
  inherited *= Vec2(local.x, local.y);
  // A held button dips a little, with everything on it.
  if (const Button* b = object.GetComponent<Button>(); b != nullptr && b->IsPressed()) inherited *= 0.95f;
  Rect next = parent;
  if (rt != nullptr) {
    rt->ApplyLayout(parent, scale, inherited);
    next = rt->LayoutRect();
  }
  if (Slider* slider = object.GetComponent<Slider>()) slider->ApplyFill();
  for (const Transform* child : object.GetTransform().Children()) Layout(child->Object(), next, scale, inherited);
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : scene.FindComponents<Canvas>()) {
    if (c->IsActiveAndEnabled()) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortOrder < b->SortOrder; });
  return canvases;
}

void VisitWidgets(Canvas& canvas, const std::function<void(const WidgetVisit&)>& fn) {
  const Rect screen{Vec2(0.0f), canvas.ScreenSize()};
  Visit(canvas.Object(), screen, GroupState{}, canvas.ScaleFactor(), fn);
}

void UpdateLayout(Scene& scene, const Vec2& screen) {
  for (Canvas* canvas : CanvasesInDrawOrder(scene)) {
    canvas->SetScreen(screen);
    SceneObject& root = canvas->Object();
    // The canvas itself covers the screen; its object sits at the origin so that
    // widgets' world positions are screen pixels.
    if (root.Parent() == nullptr) root.GetTransform().SetPosition(Vec3(0.0f));
    const Rect full{Vec2(0.0f), screen};
    for (const Transform* child : root.GetTransform().Children()) {
      Layout(child->Object(), full, canvas->ScaleFactor(), Vec2(1.0f));
    }
    if (RectTransform* rt = root.GetComponent<RectTransform>()) {
      rt->AnchorMin = Vec2(0.0f);
      rt->AnchorMax = Vec2(1.0f);
      rt->SizeDelta = Vec2(0.0f);
      rt->Pivot = Vec2(0.0f);
      rt->AnchoredPosition = Vec2(0.0f);
      rt->ApplyLayout(full, 1.0f, Vec2(1.0f));
    }
  }
}

}  // namespace Engine::Ui
