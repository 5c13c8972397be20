/*
 * Ties each bridge class to a name string in one of the engine's two type registries: scene
 * components go to ComponentTypes, the systems providers to SettingsTypes.
 */
#include "game/scene_bridges/BridgeTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/scene_bridges/PhysicsListeners.h"
#include "game/scene_bridges/Providers.h"
#include "game/scene_bridges/SceneView.h"
#include "game/scene_bridges/UPointerListener.h"
#include "game/scene_bridges/ViewElement.h"

namespace Modules {

// ViewComponent is left out because it is abstract and only its subclasses can be created. A new
// bridge type needs its own line in the registry that matches its base class.
void RegisterBridgeTypes() {
  Engine::ComponentTypes().Register<ViewHub::EntityRef>("EntityRef");
  Engine::ComponentTypes().Register<ViewHub::ViewElement>("ViewElement");
  Engine::ComponentTypes().Register<UPhysics::RigidbodyRef>("RigidbodyRef");
  Engine::ComponentTypes().Register<UPhysics::CollisionListener>("CollisionListener");
  Engine::ComponentTypes().Register<UPhysics::TriggerListener>("TriggerListener");
  Engine::ComponentTypes().Register<UserInput::UPointerListener>("UPointerListener");
  Engine::SettingsTypes().Register<ViewHub::ViewHubProvider>("ViewHubProvider");
  Engine::SettingsTypes().Register<UPhysics::UPhysicsProvider>("UPhysicsProvider");
  Engine::SettingsTypes().Register<UserInput::UserInputSystems>("UserInputSystems");
}

}  // namespace Modules
