// The renderer's GL resources and per-frame working data. Internal to the
// render layer: Renderer.cpp runs the frame, RendererDraw.cpp draws its parts.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/render/FrameTarget.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/TextureLibrary.h"

namespace Engine {

class RenderSettings;
class Light;

struct Renderer::State {
  explicit State(RendererOptions options) : Options(options), Target(options.Samples) {}

  RendererOptions Options;
  GlslDialect Dialect = GlslDialect::Core330;
  bool Ready = false;
  ShaderProgram Lit;
  ShaderProgram Shadow;
  ShaderProgram Sky;
  MeshLibrary Meshes;
  TextureLibrary Textures;
  std::unique_ptr<ShadowMap> Shadows;
  FrameTarget Target;
  unsigned InstanceBuffer = 0;
  unsigned EmptyVertexArray = 0;  // core profiles draw nothing without one bound
  RenderQueue Queue;
  std::vector<std::unique_ptr<IRenderPass>> Passes;
  RenderStats Stats;
  bool WarnedNoCamera = false;
  std::set<unsigned> ReportedErrors;

  // The frame being drawn.
  RenderFrame Frame;
  const RenderSettings* Environment = nullptr;
  const Light* Sun = nullptr;
  bool ShadowsOn = false;
  ShadowFit Fit;
  float ShadowFar = 0.0f;

  bool BuildShaders();
  void ResetPassState();
  void RunPasses(RenderStage stage);
  void Collect();
  void UploadInstances();
  void DrawShadows();
  void DrawSky();
  void DrawBatches(const std::vector<DrawBatch>& batches);
  void DrawWorld();
  void CheckErrors();
};

}  // namespace Engine
