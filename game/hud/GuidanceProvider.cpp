/*
 * Builds the guidance system group and hands its ownership to the caller. The systems are made
 * from the dereferenced configs, so all four references are checked before the first system is
 * added; with one unset, an error is logged and the group comes back empty rather than null.
 */
#include "game/hud/GuidanceProvider.h"

#include "engine/core/Log.h"
#include "engine/ecs/SystemGroup.h"
#include "game/cameras/CameraFramingSystem.h"
#include "game/hud/PlayerMarkerSystem.h"
#include "game/hud/RoundResultSystem.h"

namespace Modules {

std::unique_ptr<Engine::Ecs::SystemGroup> GuidanceProvider::GetSystems(Engine::Ecs::World& world,
                                                                       Engine::Ecs::SystemGroup&,
                                                                       Engine::Ecs::SystemGroup&) {
  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, "guidance");
  if (!colorConfig || !stairsConfig || !cameraFocusConfig || !framingConfig) {
    Engine::Log::Error("GuidanceProvider " + Name() +
                       ": colorConfig, stairsConfig, cameraFocusConfig and framingConfig must all be set; the game "
                       "plays without framing, the player's tag and the result lines");
    return group;
  }
  // Framing takes both camera configs; the other two systems take one config each.
  group->Add<CameraUtils::CameraFramingSystem>(*framingConfig.Get(), *cameraFocusConfig.Get());
  group->Add<PlayerMarkerSystem>(*colorConfig.Get());
  group->Add<RoundResultSystem>(*stairsConfig.Get());
  return group;
}

}  // namespace Modules
