// Registers the render layer's component types (Camera, Light, RenderSettings,
// MeshRenderer, CharacterRenderer), its settings type (Material) and its asset
// folder (models/) with the program's registries. Safe to call more than once.
#pragma once

namespace Engine {

void RegisterRenderTypes();

}  // namespace Engine
