/*
 * Registers the module's scene components and settings assets in two separate registries, each
 * under a text name.
 */
#include "game/cameras/CameraTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/cameras/CameraBindings.h"
#include "game/cameras/CameraFramingConfig.h"
#include "game/cameras/CameraUtilsProvider.h"
#include "game/cameras/FOVZoomConfig.h"

namespace Modules {

// The names are string literals, so renaming a C++ class leaves its registered name as it was.
void RegisterCameraTypes() {
  Engine::ComponentTypes().Register<CameraUtils::CameraBindings>("CameraBindings");
  Engine::ComponentTypes().Register<CameraUtils::CameraUtilsProvider>("CameraUtilsProvider");
  Engine::SettingsTypes().Register<CameraUtils::FOVZoomConfig>("FOVZoomConfig");
  Engine::SettingsTypes().Register<CameraUtils::CameraFramingConfig>("CameraFramingConfig");
}

}  // namespace Modules
