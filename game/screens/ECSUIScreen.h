// The scene component on every screen template: it owns the screen's show and
// hide chains and the UI entities that get the world when the screen is made.
#pragma once

#include "engine/ecs/WorldRef.h"

#include <functional>
#include <vector>

#include "engine/ecs/Entity.h"
#include "engine/ecs/World.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "game/screens/AScreenSwitcher.h"
#include "game/screens/AUIEntity.h"

namespace UICoreECS {

class ECSUIScreen : public Engine::SceneComponent {
 public:
  using Chain = std::vector<Engine::ComponentHandle<AScreenSwitcher>>;

  int ID = 0;
  int Layer = 0;

  static void Describe(Engine::FieldList<ECSUIScreen>& f);

  // Hands the chains this screen, stores the world, id and layer, stretches the
  // screen's rectangle over its parent and initialises every UI entity in order.
  virtual ECSUIScreen& Init(Engine::Ecs::World& world, Engine::Ecs::Entity entity, int id, int layer);
  virtual void Show();
  virtual void Hide();

  void Enable();
  void Disable();
  // `switcher` takes the lock, stopping the chain of the one that held it.
  void LockSwithcer(AScreenSwitcher* switcher);
  void UnlockSwithcer(bool checkLock);
  // The switcher after position `current` of `chain`, or null past its end.
  AScreenSwitcher* Next(const Chain& chain, int current) const;
  // Asks for this screen through the switcher (for buttons and editor-bound events).
  void ShowSelf();

  Chain& ShowChain() { return _showSwitchersChain; }
  Chain& HideChain() { return _hideSwitchersChain; }
  std::vector<Engine::ComponentHandle<AUIEntity>>& Extensions() { return _extensions; }
  AScreenSwitcher* LockHolder() const { return _lock.Get(); }
  Engine::Ecs::World* GetWorld() const { return _world.Get(); }
  // Whether a registry has made this screen its own (it may be a world that is gone).
  bool WasInitialised() const { return _initialised; }
  // Whether the screen was last asked to show (not hide).
  bool IsShown() const { return _shown; }

  // Code-bound listeners run on every show (after the chain starts) and hide (before it).
  void AddOnShow(std::function<void()> listener) { _onShow.push_back(std::move(listener)); }
  void AddOnHide(std::function<void()> listener) { _onHide.push_back(std::move(listener)); }

 private:
  // Lets presses reach the screen's widgets (or pass through it) via its canvas group.
  void SetTakesInput(bool takes);

  std::vector<Engine::ComponentHandle<AUIEntity>> _extensions;
  Chain _showSwitchersChain;
  Chain _hideSwitchersChain;
  std::vector<std::function<void()>> _onShow;
  std::vector<std::function<void()>> _onHide;
  Engine::ComponentHandle<AScreenSwitcher> _lock;
  Engine::Ecs::WorldRef _world;
  bool _initialised = false;
  bool _shown = false;
};

}  // namespace UICoreECS
