// Registers the scene bridges' component and settings types.
#pragma once

namespace Modules {

void RegisterBridgeTypes();

}  // namespace Modules
