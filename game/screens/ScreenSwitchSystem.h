// Applies screen requests: shows the requested screen of a layer (making it
// from its template on first request), hides the layer's others, and asks the
// views to refresh. Screens that a world before this one made (the game's world
// was restarted under them) are adopted at Init, so their buttons act on this world.
#pragma once

#include <memory>

#include "engine/ecs/Inject.h"
#include "engine/scene/Handles.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/ScreensCollection.h"

namespace UICoreECS {

class ScreenSwitchSystem final : public Engine::Ecs::IInitSystem, public Engine::Ecs::IRunSystem {
 public:
  // `screensRoot` is the object the screens are made under (the UI canvas).
  ScreenSwitchSystem(std::shared_ptr<const ScreensCollection> screensCollection, Engine::ObjectHandle screensRoot)
      : _screensCollection(std::move(screensCollection)), _screensRoot(screensRoot) {}
  void Init() override;
  void Run() override;

 private:
  // Whether the pair has a screen already or a template in the registry.
  bool IsKnown(int id, int layer);
  // Makes and shows the screen of the request; false (logged) when it cannot.
  bool CreateScreen(int id, int layer);

  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<ShowScreenTag>> _filter{this, "_filter"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<UIScreen>> _screens{this, "_screens"};
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  std::shared_ptr<const ScreensCollection> _screensCollection;
  Engine::ObjectHandle _screensRoot;
  bool _screenFound = false;
};

}  // namespace UICoreECS
