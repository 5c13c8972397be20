// Registers the effects layer's component types with the program's registry.
#pragma once

namespace Engine {

void RegisterFxTypes();

}  // namespace Engine
