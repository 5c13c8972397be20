// Registers the virtual-camera components with the type registry.
#pragma once

namespace Engine {

void RegisterVcamTypes();

}  // namespace Engine
