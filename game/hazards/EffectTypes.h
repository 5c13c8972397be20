// Registers the scene components of the small effects and debug objects.
#pragma once

namespace Modules {

void RegisterEffectTypes();

}  // namespace Modules
