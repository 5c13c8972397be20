// Registers the navigation layer's component types with the type registry, so
// content can name them. Call once at start-up; calling again does nothing.
#pragma once

namespace Engine {

void RegisterNavTypes();

}  // namespace Engine
