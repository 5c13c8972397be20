// Registers the sound module's component and settings types.
#pragma once

namespace Modules {

void RegisterSoundTypes();

}  // namespace Modules
