// Draws every live particle effect of the scene as camera-facing soft round
// billboards, alpha blended and sorted back to front, in one instanced draw
// call per frame at the Transparent stage.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/RenderPass.h"
#include "engine/render/ShaderProgram.h"

namespace Engine {

struct ParticleInstance {
  Vec3 Position{0.0f};  // world
  float Size = 0.0f;    // world units across
  Color Tint;           // display-encoded, alpha included
  float Depth = 0.0f;   // along the camera's forward axis
};

class ParticlePass final : public IRenderPass {
 public:
  ParticlePass() = default;
  ~ParticlePass() override;  // needs the context current, like the Renderer
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  RenderStage Stage() const override { return RenderStage::Transparent; }
  void Draw(RenderFrame& frame) override;

  // What a frame would draw, farthest first; invisible particles are left out.
  static std::vector<ParticleInstance> Collect(Scene& scene, const Vec3& cameraPosition, const Vec3& cameraForward);

  int LastParticleCount() const { return _lastCount; }

 private:
  bool EnsureGl();

  ShaderProgram _program;
  unsigned _vao = 0;
  unsigned _quad = 0;
  unsigned _instances = 0;
  size_t _capacity = 0;  // instances the buffer holds
  bool _failed = false;
  int _lastCount = 0;
  std::vector<float> _upload;
};

}  // namespace Engine
