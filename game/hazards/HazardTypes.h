// Registers the hazards' and pickups' scene components, templates and settings.
#pragma once

namespace Modules {

void RegisterHazardTypes();

}  // namespace Modules
