// The renderer's built-in shader sources, without #version lines (ShaderProgram
// puts the dialect's in front). Written in the common ground of GLSL 3.30 core
// and GLSL ES 3.00: attribute locations in the source, no uniform locations, no
// features past ES 3.0.
#pragma once

namespace Engine::Shaders {

// Lit, shadowed, fogged surfaces; the instance layout of GpuMesh.
extern const char* const LitVertex;
extern const char* const LitFragment;
// Depth only, from the light.
extern const char* const ShadowVertex;
extern const char* const ShadowFragment;
// A full-screen triangle (no vertex buffer) showing the sky gradient.
extern const char* const SkyVertex;
extern const char* const SkyFragment;

}  // namespace Engine::Shaders
