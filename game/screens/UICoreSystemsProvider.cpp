/*
 * Builds the group that carries out screen requests, using this component's root and collection. A
 * missing collection is logged, but the group is still built.
 */
#include "game/screens/UICoreSystemsProvider.h"

#include "engine/core/Log.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/scene/SceneObject.h"
#include "game/screens/ScreenComponents.h"
#include "game/screens/ScreenSwitchSystem.h"

namespace UICoreECS {

std::unique_ptr<Engine::Ecs::SystemGroup> UICoreSystemsProvider::GetSystems(Engine::Ecs::World& world,
                                                                            Engine::Ecs::SystemGroup& endFrame,
                                                                            Engine::Ecs::SystemGroup&) {
  if (_screens.Get() == nullptr)
    Engine::Log::Error(
        "<color=darkblue>UICoreSystemsProvider:</color> no screens collection is set; every screen "
        "request will be ignored");
  Engine::ObjectHandle root = _uiRoot;
  // Only the local copy falls back; the field stays empty.
  if (root.Get() == nullptr && IsAttached()) root = Object().Handle();
  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, "UICore");
  // Added before the switch system, so old tags are cleared before it sets new ones.
  group->OneFrame<ScreenUpdateTag>();
  group->Add<ScreenSwitchSystem>(_screens.Target, root);
  // Placed in the end-of-frame group so systems running later in the frame still see the signal.
  endFrame.OneFrame<UIUpdate>();
  return group;
}

}  // namespace UICoreECS
