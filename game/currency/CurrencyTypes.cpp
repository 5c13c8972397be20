/*
 * Registers the wallet view as a scene component and the currency provider as a settings asset,
 * under fixed names.
 */
#include "game/currency/CurrencyTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/currency/CurrencyProvider.h"
#include "game/currency/WalletUI.h"

namespace Modules {

void RegisterCurrencyTypes() {
  Engine::ComponentTypes().Register<Currency::WalletUI>("WalletUI");
  Engine::SettingsTypes().Register<Currency::CurrencyProvider>("CurrencyProvider");
}

}  // namespace Modules
