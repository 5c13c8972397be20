// Refreshes every wallet view when a wallet changed or a screen change asked
// the views to refresh.
#pragma once

#include "engine/ecs/Inject.h"
#include "game/currency/WalletUI.h"
#include "game/currency/WalletsFacade.h"
#include "game/screens/ScreenComponents.h"

namespace Modules::Currency {

class WalletUISystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<CurrencyChangedSignal>> _signal{this, "_signal"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<WalletUIView>> _view{this, "_view"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<UICoreECS::UIUpdate>> _uiUpdate{this, "_uiUpdate"};
  Engine::Ecs::Inject<WalletsFacade> _wallets{this, "_wallets"};
};

}  // namespace Modules::Currency
