// Registers the level loader's component and settings types.
#pragma once

namespace Modules {

void RegisterLevelTypes();

}  // namespace Modules
