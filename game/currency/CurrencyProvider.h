// The currency module's systems provider (a settings asset): the wallet views'
// system, and the wallets themselves as a service for every system.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/frame/ISystemsProvider.h"

namespace Modules::Currency {

class CurrencyProvider : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  static void Describe(Engine::FieldList<CurrencyProvider>&) {}

  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules::Currency
