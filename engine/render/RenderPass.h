// What one frame's drawing knows, and the interface of a pass added to the
// renderer. A frame draws, into one target:
//   shadows (built in), then the sky (built in),
//   Opaque:      the opaque world (built in), then added opaque passes
//   Transparent: see-through materials (built in), then added passes (particles)
//   Overlay:     added passes, last (UI canvases and text)
// Each pass starts with depth test and depth writes on, blending off and back
// faces culled (clockwise triangles are the front ones, as seen in our
// left-handed view), the frame's target bound and its viewport set; it may
// change that state freely, the renderer sets it again for the next pass.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

class Camera;
class Scene;
class MeshLibrary;
class TextureLibrary;

enum class RenderStage { Opaque, Transparent, Overlay };

struct RenderFrame {
  Engine::Scene* Scene = nullptr;
  const Engine::Camera* Camera = nullptr;  // null when the scene has none: only overlays make sense then
  int Width = 0;                           // pixels of the target
  int Height = 0;

  Mat4 View{1.0f};
  Mat4 Projection{1.0f};
  Mat4 ViewProjection{1.0f};
  Vec3 CameraPosition{0.0f};
  Vec3 CameraRight{1.0f, 0.0f, 0.0f};  // world directions, for billboards
  Vec3 CameraUp{0.0f, 1.0f, 0.0f};
  Vec3 CameraForward{0.0f, 0.0f, 1.0f};

  Vec3 LightDirection{0.0f, -1.0f, 0.0f};  // where the sun's light travels
  Vec3 LightColor{0.0f};                   // linear, intensity applied; zero without a light
  bool Fog = false;
  Color FogColor;  // display-encoded, as authored
  float FogStart = 0.0f;
  float FogEnd = 0.0f;

  MeshLibrary* Meshes = nullptr;
  TextureLibrary* Textures = nullptr;

  // Every glDraw* call a pass makes is counted here.
  int DrawCalls = 0;
  void CountDrawCall(int calls = 1) { DrawCalls += calls; }
};

class IRenderPass {
 public:
  virtual ~IRenderPass() = default;
  virtual RenderStage Stage() const = 0;
  virtual void Draw(RenderFrame& frame) = 0;
};

}  // namespace Engine
