// Registers the publisher pack's installers and settings types.
#pragma once

namespace Modules {

void RegisterAnalyticsTypes();

}  // namespace Modules
