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

// The canvas's active objects below its root, parents first, with what layout reads.
void Collect(SceneObject& object, int parent, std::vector<LayoutNode>& out) {
  if (!object.ActiveInHierarchy()) return;
  const int index = static_cast<int>(out.size());
  out.push_back({&object, object.GetComponent<RectTransform>(), object.GetComponent<Button>(),
                 object.GetComponent<Slider>(), parent});
  for (const Transform* child : object.GetTransform().Children()) Collect(child->Object(), index, out);
}

// Per node as laid out this pass: the rectangle its children sit in and the scale they inherit.
struct Placed {
  Rect Area;
  Vec2 Inherited;
};

void LayOut(Canvas& canvas, const Rect& full) {
  LayoutCache& cache = canvas.Layout();
  const uint64_t version = canvas.Object().SubtreeVersion();
  if (cache.StructureVersion != version) {
    cache.Nodes.clear();
    for (const Transform* child : canvas.Object().GetTransform().Children()) Collect(child->Object(), -1, cache.Nodes);
    cache.StructureVersion = version;
  }
  // Each rect transform redoes its part only when what it depends on changed.
  thread_local std::vector<Placed> placed;
  placed.resize(cache.Nodes.size());
  const float scale = canvas.ScaleFactor();
  for (size_t i = 0; i < cache.Nodes.size(); ++i) {
    const LayoutNode& node = cache.Nodes[i];
    const Placed& parent = node.Parent < 0 ? Placed{full, Vec2(1.0f)} : placed[static_cast<size_t>(node.Parent)];
    const Vec3 local = node.Object->GetTransform().LocalScale();
    Vec2 inherited = parent.Inherited * Vec2(local.x, local.y);
    // A held button dips a little, with everything on it.
    if (node.Press != nullptr && node.Press->IsPressed()) inherited *= 0.95f;
    Rect next = parent.Area;
    if (node.Rect != nullptr) {
      node.Rect->ApplyLayout(parent.Area, scale, inherited);
      next = node.Rect->LayoutRect();
    }
    if (node.Fill != nullptr) node.Fill->ApplyFill();
    placed[i] = {next, inherited};
  }
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(Scene& scene) {
  std::vector<Canvas*> canvases = scene.LiveComponents<Canvas>();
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
    Transform& t = root.GetTransform();
    if (root.Parent() == nullptr && t.LocalPosition() != Vec3(0.0f)) t.SetPosition(Vec3(0.0f));
    const Rect full{Vec2(0.0f), screen};
    LayOut(*canvas, full);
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
