/*
 * Makes ParticleEffect known to the component registry under the name "ParticleEffect".
 */
#include "engine/fx/FxTypes.h"

#include "engine/fx/ParticleEffect.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

void RegisterFxTypes() { ComponentTypes().Register<ParticleEffect>("ParticleEffect"); }

}  // namespace Engine
