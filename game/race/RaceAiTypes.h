// Registers the content types of the rivals, animation, finish and camera focus
// systems with the content registries.
#pragma once

namespace Modules {

// Safe to call more than once.
void RegisterRaceAiTypes();

}  // namespace Modules
