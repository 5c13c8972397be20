// Registers the camera module's scene components and settings types.
#pragma once

namespace Modules {

void RegisterCameraTypes();

}  // namespace Modules
