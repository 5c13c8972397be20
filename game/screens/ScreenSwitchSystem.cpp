/*
 * Keeps one UIScreen record per created screen and changes those records in answer to
 * ShowScreenTag entities. Init first takes over views already under the root, so Run finds them as
 * records instead of making duplicates. Run then checks each request, updates the records of its
 * layer, and falls back to CreateScreen when no record matches. A handled request is destroyed,
 * and a UIUpdate entity is added for it.
 */
#include "game/screens/ScreenSwitchSystem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/screens/ECSUIScreen.h"

namespace UICoreECS {

namespace {
const char* const Tag = "<color=darkblue>ScreenSwitchSystem:</color> ";
const char* const LookAt = "\nLOOK AT: content/README.md (screens collection)";

std::string Pair(int layer, int id) { return "layer " + std::to_string(layer) + ", id " + std::to_string(id); }
}  // namespace

void ScreenSwitchSystem::Init() {
  Engine::SceneObject* root = _screensRoot.Get();
  if (root == nullptr) return;
  for (ECSUIScreen* view : root->GetComponentsInChildren<ECSUIScreen>(true)) {
    // Skips views that were never initialised and those that already belong to this world.
    if (!view->WasInitialised() || view->GetWorld() == _world.get()) continue;
    Engine::Ecs::Entity e = _world->NewEntity();
    UIScreen& record = e.Get<UIScreen>();
    record.ID = view->ID;
    record.Layer = view->Layer;
    // Takes the view's real state, so a screen that is already showing can be hidden by a later
    // request.
    record.Active = view->IsShown();
    record.Screen = view;
    view->Init(*_world, e, view->ID, view->Layer);
  }
}

void ScreenSwitchSystem::Run() {
  for (int t : _filter->Iterate()) {
    const Engine::Ecs::Entity request = _filter->GetEntity(t);
    // Copied by value, so the request's numbers do not depend on component storage while screens
    // are shown or created.
    const ShowScreenTag tag = _filter->Get1(t);
    // A member outlives one request, so it is reset for each.
    _screenFound = false;
    // An unknown pair is a content mistake: say so and leave the layer as it is.
    if (tag.ID != NoScreenID && !IsKnown(tag.ID, tag.Layer)) {
      Engine::Log::Error(std::string(Tag) + "no screen is registered for " + Pair(tag.Layer, tag.ID) +
                         "; request ignored" + LookAt);
      _world->NewEntity().Get<UIUpdate>();
      request.Destroy();
      continue;
    }
    for (int s : _screens->Iterate()) {
      UIScreen& screen = _screens->Get1(s);
      if (screen.Layer != tag.Layer) continue;
      // Example: with ids 2 (active) and 3 on layer 1, a request for layer 1, id 3 shows 3 and
      // hides 2. Asking again for 3 calls Show once more.
      if (screen.ID == tag.ID) {
        screen.Active = true;
        if (ECSUIScreen* view = screen.Screen.Get()) view->Show();
        _screens->GetEntity(s).Get<ScreenUpdateTag>();
        _screenFound = true;
      } else if (screen.Active) {
        screen.Active = false;
        if (ECSUIScreen* view = screen.Screen.Get()) view->Hide();
      }
    }
    // Done after the loop, so no UIScreen is added here while the records are being iterated.
    if (!_screenFound && tag.ID != NoScreenID) CreateScreen(tag.ID, tag.Layer);
    _world->NewEntity().Get<UIUpdate>();
    request.Destroy();
  }
}

bool ScreenSwitchSystem::IsKnown(int id, int layer) {
  for (int s : _screens->Iterate()) {
    if (_screens->Get1(s).Layer == layer && _screens->Get1(s).ID == id) return true;
  }
  // A registered entry whose template does not resolve counts as unknown too.
  return _screensCollection != nullptr && _screensCollection->GetScreen(id, layer) != nullptr;
}

bool ScreenSwitchSystem::CreateScreen(int id, int layer) {
  const Engine::Prefab* prefab = _screensCollection != nullptr ? _screensCollection->GetScreen(id, layer) : nullptr;
  if (prefab == nullptr) return false;
  Engine::SceneObject* root = _screensRoot.Get();
  if (root == nullptr) {
    Engine::Log::Error(std::string(Tag) + "the UI root is gone; cannot create the screen of " + Pair(layer, id));
    return false;
  }
  Engine::SceneObject& copy = prefab->Instantiate(root->GetScene(), root);
  ECSUIScreen* view = copy.GetComponent<ECSUIScreen>();
  if (view == nullptr) {
    Engine::Log::Error(std::string(Tag) + "the template " + prefab->Path() + " of " + Pair(layer, id) +
                       " has no ECSUIScreen on its root; request ignored" + LookAt);
    // Removes the copy, which would otherwise stay under the root with no record to hide it.
    root->GetScene().Destroy(copy);
    return false;
  }
  Engine::Ecs::Entity e = _world->NewEntity();
  // UIScreen goes on before Init so that UI entities find their screen's record.
  UIScreen& record = e.Get<UIScreen>();
  record.ID = id;
  record.Layer = layer;
  record.Active = true;
  record.Screen = view;
  view->Init(*_world, e, id, layer);
  view->Show();
  e.Get<ScreenUpdateTag>();
  return true;
}

}  // namespace UICoreECS
