#include "game/screens/ECSUIScreen.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreenComponents.h"

namespace UICoreECS {

namespace {
// Listeners may add or remove listeners; run over a copy.
void RunAll(const std::vector<std::function<void()>>& listeners) {
  const std::vector<std::function<void()>> copy = listeners;
  for (const auto& listener : copy) listener();
}
}  // namespace

void ECSUIScreen::Describe(Engine::FieldList<ECSUIScreen>& f) {
  f.Field("ID", &ECSUIScreen::ID);
  f.Field("Layer", &ECSUIScreen::Layer);
  f.Field("_extensions", &ECSUIScreen::_extensions);
  f.Field("_showSwitchersChain", &ECSUIScreen::_showSwitchersChain);
  f.Field("_hideSwitchersChain", &ECSUIScreen::_hideSwitchersChain);
}

ECSUIScreen& ECSUIScreen::Init(Engine::Ecs::World& world, Engine::Ecs::Entity entity, int id, int layer) {
  for (auto& s : _showSwitchersChain) {
    if (AScreenSwitcher* switcher = s.Get()) switcher->Init(*this);
  }
  for (auto& s : _hideSwitchersChain) {
    if (AScreenSwitcher* switcher = s.Get()) switcher->Init(*this);
  }
  _world = world;
  _initialised = true;
  ID = id;
  Layer = layer;
  if (auto* rect = GetComponent<Engine::Ui::RectTransform>()) {
    rect->AnchorMin = Engine::Vec2(0.0f);
    rect->AnchorMax = Engine::Vec2(1.0f);
    rect->Pivot = Engine::Vec2(0.5f);
  }
  // A UI entity may be destroyed by an earlier one's Init; handles skip it.
  const auto extensions = _extensions;
  for (const auto& e : extensions) {
    if (AUIEntity* uiEntity = e.Get()) uiEntity->Init(world, entity);
  }
  return *this;
}

void ECSUIScreen::Show() {
  _shown = true;
  Enable();
  RunAll(_onShow);
}

void ECSUIScreen::Hide() {
  _shown = false;
  RunAll(_onHide);
  Disable();
}

void ECSUIScreen::SetTakesInput(bool takes) {
  auto* group = GetComponent<Engine::Ui::CanvasGroup>();
  if (group == nullptr) group = &Object().AddComponent<Engine::Ui::CanvasGroup>();
  group->Interactable = takes;
  group->BlocksRaycasts = takes;
}

void ECSUIScreen::Enable() {
  SetTakesInput(true);
  UnlockSwithcer(true);
  if (!_showSwitchersChain.empty()) {
    if (AScreenSwitcher* first = _showSwitchersChain.front().Get()) first->Show(0);
    return;
  }
  Object().SetActive(true);
}

void ECSUIScreen::Disable() {
  // A screen on its way out takes no more presses, though its hide chain may
  // keep it on screen a while: a second tap must not reach its buttons.
  SetTakesInput(false);
  UnlockSwithcer(true);
  if (!_hideSwitchersChain.empty()) {
    if (AScreenSwitcher* first = _hideSwitchersChain.front().Get()) first->Hide(0);
  } else if (!_showSwitchersChain.empty()) {
    // Hide steps of the show chain end at once: there is no hide chain to hand over to.
    if (AScreenSwitcher* first = _showSwitchersChain.front().Get()) first->Hide(0);
  } else {
    Object().SetActive(false);
  }
}

void ECSUIScreen::LockSwithcer(AScreenSwitcher* switcher) {
  if (AScreenSwitcher* holder = _lock.Get()) holder->StopChain();
  _lock = switcher;
}

void ECSUIScreen::UnlockSwithcer(bool checkLock) {
  if (checkLock) {
    if (AScreenSwitcher* holder = _lock.Get()) holder->StopChain();
  }
  _lock = nullptr;
}

AScreenSwitcher* ECSUIScreen::Next(const Chain& chain, int current) const {
  const size_t next = static_cast<size_t>(current) + 1;
  if (current < -1 || next >= chain.size()) return nullptr;
  return chain[next].Get();
}

void ECSUIScreen::ShowSelf() {
  Engine::Ecs::World* world = _world.Get();
  if (world == nullptr) return;
  Engine::Ecs::Entity e = world->NewEntity();
  ShowScreenTag& tag = e.Get<ShowScreenTag>();
  tag.ID = ID;
  tag.Layer = Layer;
}

}  // namespace UICoreECS
