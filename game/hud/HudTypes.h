// Registers the race HUD's widget and settings types with the content registries.
#pragma once

namespace Modules {

// Safe to call more than once.
void RegisterHudTypes();

}  // namespace Modules
