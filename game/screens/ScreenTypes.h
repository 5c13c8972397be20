// Registers the screen module's component and settings types, and the game's
// screen buttons.
#pragma once

namespace Modules {

void RegisterScreenTypes();

}  // namespace Modules
