// Registers the utility module's scene components and settings types.
#pragma once

namespace Modules {

void RegisterUtilTypes();

}  // namespace Modules
