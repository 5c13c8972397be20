/*
 * Gives each wallet view an entity by which WalletUISystem finds it.
 */
#include "game/currency/WalletUI.h"

namespace Modules::Currency {

void WalletUI::Init(Engine::Ecs::World& world, Engine::Ecs::Entity) {
  world.NewEntity().Get<WalletUIView>().View = this;
}

}  // namespace Modules::Currency
