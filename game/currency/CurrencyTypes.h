// Registers the currency module's component and settings types.
#pragma once

namespace Modules {

void RegisterCurrencyTypes();

}  // namespace Modules
