// Registers the UI layer's component types with the program's registry.
#pragma once

namespace Engine {

void RegisterUiTypes();

}  // namespace Engine
