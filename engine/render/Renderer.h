// Draws a scene with GL: every active MeshRenderer from the main camera, lit by
// the scene's first Light with a soft shadow, over a sky gradient, with distance
// fog, then any passes added for see-through effects and overlays (see
// RenderPass.h). Meshes and looks that repeat are drawn instanced, and the frame
// reports how many draw calls it took.
//
// A Renderer needs a current GL 3.3 core (or GLES 3.0) context for its whole life
// and must be destroyed while that context is still current. Headless runs make
// none: the components it reads do no drawing of their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderPass.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

class Scene;
class MeshLibrary;
class TextureLibrary;

class RenderQuality;

struct RendererOptions {
  int Samples = 4;                     // multisampling; 0 for none
  int ShadowMapSize = 2048;            // 0 turns shadows off
  float ShadowDistance = 1e9f;         // a cap on the scene's shadow distance
  float ShadowMinCasterTexels = 0.0f;  // smaller casters are left out of the shadow pass
  int ShadowFilterTaps = 4;            // taps a side of the soft shadow edge, 1 to 4

  static RendererOptions From(const RenderQuality& quality);
};

struct RenderStats {
  int DrawCalls = 0;        // every draw call of the frame, all passes together
  int ShadowDrawCalls = 0;  // of those, the ones into the shadow map
  int Objects = 0;          // mesh renderers drawn in the view
  int Culled = 0;           // mesh renderers left out, being outside the view and casting no shadow into it
  int ShadowCasters = 0;    // mesh renderers drawn into the shadow map
  int Batches = 0;          // instanced draws of the view
  int Triangles = 0;        // in the view
};

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // False when the built-in shaders did not build (logged); Render then only clears.
  bool IsReady() const;
  GlslDialect Dialect() const;

  // Draws one frame of `scene` at `width` x `height` pixels and copies it to the
  // window's framebuffer. Cameras of the scene learn the size.
  void Render(Scene& scene, int width, int height);

  int DrawCallsLastFrame() const;
  const RenderStats& StatsLastFrame() const;

  // The last frame's pixels (bottom row first); empty before the first frame.
  Image ReadPixels() const;
  // The last frame as a PNG; false (logged) when it cannot be written.
  bool SaveScreenshot(const std::filesystem::path& path) const;

  // Drawn every frame at its stage, in the order added.
  void AddPass(std::unique_ptr<IRenderPass> pass);

  MeshLibrary& Meshes();
  TextureLibrary& Textures();

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace Engine
