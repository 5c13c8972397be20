/*
 * Enters the virtual camera and its brain in the shared registry, under the names used for lookup.
 */
#include "engine/vcam/VcamTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace Engine {

void RegisterVcamTypes() {
  ComponentRegistry& types = ComponentTypes();
  types.Register<VirtualCamera>("VirtualCamera");
  types.Register<CameraBrain>("CameraBrain");
}

}  // namespace Engine
