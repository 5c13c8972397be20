/*
 * Enters the hazard and pickup classes into the engine's two type registries, scene components in
 * one and config types in the other. Every entry pairs the class, given as the template argument,
 * with a string spelled the same as the class name.
 */
#include "game/hazards/HazardTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/hazards/FallCatcher.h"
#include "game/hazards/HazardSettings.h"
#include "game/hazards/HazardTemplates.h"
#include "game/hazards/KnockdownSensor.h"
#include "game/hazards/PlatformTrigger.h"

namespace Modules {

void RegisterHazardTypes() {
  Engine::ComponentRegistry& components = Engine::ComponentTypes();
  components.Register<BallTemplate>("BallTemplate");
  components.Register<KnockdownSensor>("KnockdownSensor");
  components.Register<GeyserTemplate>("GeyserTemplate");
  components.Register<PlatformTemplate>("PlatformTemplate");
  components.Register<PlatformTrigger>("PlatformTrigger");
  components.Register<RigidPlatform>("RigidPlatform");
  components.Register<BoostTemplate>("BoostTemplate");
  components.Register<RandomBoostSpawnTemplate>("RandomBoostSpawnTemplate");
  components.Register<CollectableTemplate>("CollectableTemplate");
  components.Register<FallCatcher>("FallCatcher");

  // Configs are settings rather than components, so they go to a registry of their own.
  Engine::SettingsRegistry& settings = Engine::SettingsTypes();
  settings.Register<BallConfig>("BallConfig");
  settings.Register<PlatformConfig>("PlatformConfig");
}

}  // namespace Modules
