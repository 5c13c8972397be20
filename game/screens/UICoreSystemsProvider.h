// The UI root's systems provider: the "UICore" group that applies screen
// requests, and the end-of-frame removal of the views' refresh signal.
#pragma once

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"
#include "game/frame/ISystemsProvider.h"
#include "game/screens/ScreensCollection.h"

namespace UICoreECS {

class UICoreSystemsProvider : public Engine::SceneComponent, public Modules::Root::ECS::ISystemsProvider {
 public:
  static void Describe(Engine::FieldList<UICoreSystemsProvider>& f) {
    f.Field("_uiRoot", &UICoreSystemsProvider::_uiRoot);
    f.Field("_screens", &UICoreSystemsProvider::_screens);
  }

  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;

  void SetUiRoot(Engine::ObjectHandle root) { _uiRoot = root; }
  void SetScreens(Engine::AssetRef<ScreensCollection> screens) { _screens = std::move(screens); }

 private:
  // Where screens are made; this component's own object when left empty.
  Engine::ObjectHandle _uiRoot;
  Engine::AssetRef<ScreensCollection> _screens;
};

}  // namespace UICoreECS
