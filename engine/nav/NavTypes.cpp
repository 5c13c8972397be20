/*
 * Makes the agent component known to the type registry by name.
 */
#include "engine/nav/NavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

void RegisterNavTypes() { ComponentTypes().Register<NavMeshAgent>("NavMeshAgent"); }

}  // namespace Engine
