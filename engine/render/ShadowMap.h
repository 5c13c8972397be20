// The sun's shadow map: a depth texture drawn from the light, and the fit of
// the light's box around the part of the camera's view that gets shadows.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace Engine {

// Where the light's box sits: the light's view-projection, and how big one
// texel is in world units (for the sampling offsets).
struct ShadowFit {
  Mat4 ViewProjection{1.0f};
  float TexelWorldSize = 0.0f;
};

// A square box along `lightDirection` around the sphere that holds `corners`
// (the camera's view up to the shadow distance), reaching `casterReach` further
// towards the light so casters outside the view still throw their shadows in.
// The box moves in whole texels, so shadow edges do not crawl as the camera moves.
ShadowFit FitShadow(const Vec3& lightDirection, const std::array<Vec3, 8>& corners, int mapSize, float casterReach);

class ShadowMap {
 public:
  // Needs a current GL context.
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  int Size() const { return _size; }
  unsigned DepthTexture() const { return _texture; }
  // Binds the map as the target, with its viewport, cleared to the far depth.
  void BeginDrawing() const;

 private:
  int _size;
  unsigned _texture = 0;
  unsigned _framebuffer = 0;
};

}  // namespace Engine
