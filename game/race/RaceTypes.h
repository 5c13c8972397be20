// Registers the race core's scene components (entity templates) and settings assets.
#pragma once

namespace Modules {

void RegisterRaceTypes();

}  // namespace Modules
