// A module's contribution to the frame loop: EcsStartup asks every provider on the
// game scene for one group of systems, once per start, before anything runs.
#pragma once

#include <memory>

#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/World.h"

namespace Modules::Root::ECS {

class ISystemsProvider {
 public:
  virtual ~ISystemsProvider() = default;
  // Builds a new group on `world` with the module's systems in its own order. It
  // may register one-frame components on `endFrame` (or its own group) and
  // services on `mainSystems`; it must not initialise or run anything.
  virtual std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world,
                                                               Engine::Ecs::SystemGroup& endFrame,
                                                               Engine::Ecs::SystemGroup& mainSystems) = 0;
};

}  // namespace Modules::Root::ECS
