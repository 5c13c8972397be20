/*
 * Builds the wallet view group, and shares one set of wallets through the main systems so that it
 * is not tied to this group.
 */
#include "game/currency/CurrencyProvider.h"

#include "engine/ecs/SystemGroup.h"
#include "game/currency/WalletUISystem.h"
#include "game/currency/WalletsFacade.h"

namespace Modules::Currency {

std::unique_ptr<Engine::Ecs::SystemGroup> CurrencyProvider::GetSystems(Engine::Ecs::World& world,
                                                                       Engine::Ecs::SystemGroup& endFrame,
                                                                       Engine::Ecs::SystemGroup& mainSystems) {
  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, "currency");
  group->Add<WalletUISystem>();
  // The 3 covers WalletType's values 0 to 2; a further type needs a larger count, or
  // WalletsFacade::Get asserts.
  mainSystems.AddService<WalletsFacade>(std::make_shared<WalletsFacade>(3, world));
  endFrame.OneFrame<CurrencyChangedSignal>();
  return group;
}

}  // namespace Modules::Currency
