// The composition root's types, under the names content uses.
#include "game/frame/FrameTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/frame/AppContainer.h"
#include "game/frame/AppStartup.h"
#include "game/frame/EcsStartup.h"
#include "game/frame/Installers.h"
#include "game/frame/SceneContainer.h"

namespace Modules {

// Each type is registered under a literal string, not one derived from the class. Renaming a class
// therefore leaves content working, while changing a string breaks content that still uses the old
// one.
void RegisterFrameTypes() {
  using namespace Root::ContainerComponentModel;
  Engine::ComponentTypes().Register<MonoContainer>("MonoContainer");
  Engine::ComponentTypes().Register<AppContainer>("AppContainer");
  Engine::ComponentTypes().Register<SceneContainer>("SceneContainer");
  Engine::ComponentTypes().Register<MonoInstaller>("MonoInstaller");
  Engine::ComponentTypes().Register<Root::AppStartup>("AppStartup");
  Engine::ComponentTypes().Register<Root::ECS::EcsStartup>("EcsStartup");
  // SOInstaller is a settings asset, not a scene component, so it goes into the other registry.
  Engine::SettingsTypes().Register<SOInstaller>("SOInstaller");
}

}  // namespace Modules
