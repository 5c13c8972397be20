/*
 * Registers three component types by name, then calls RegisterHazardTypes, so a single call to
 * RegisterEffectTypes covers the hazards' types as well.
 */
#include "game/hazards/EffectTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/hazards/DebugObjects.h"
#include "game/hazards/FireworksManager.h"
#include "game/hazards/HazardTypes.h"

namespace Modules {

void RegisterEffectTypes() {
  Engine::ComponentTypes().Register<FireworkManager>("FireworkManager");
  Engine::ComponentTypes().Register<HideInPlaymode>("HideInPlaymode");
  Engine::ComponentTypes().Register<DebugButtons>("DebugButtons");
  RegisterHazardTypes();
}

}  // namespace Modules
