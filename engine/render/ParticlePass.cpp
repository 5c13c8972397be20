/*
 * Gathers a scene's live particles, orders them by depth and blends them over the world as
 * camera-facing quads. Draw drives a frame: Collect filters and sorts on the CPU, EnsureGl creates
 * the shader and buffers the first time there is something to show, and the sorted list is then
 * packed into floats and uploaded. A static buffer holds the quad's corners and a growing one the
 * per-particle data, tied together by one vertex array. The upload must keep Collect's order,
 * because blending relies on it.
 */
#include "engine/render/ParticlePass.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/Gl.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

// Corners arrive as -0.5 to 0.5, so aPosSize.w is the full width of the quad. Doubled, they give
// the fragment shader a radius of 1 at the middle of an edge and about 1.41 at a corner, where the
// disc has faded out.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uCamera;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
  vec3 world = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPosSize.w;
  vCorner = aCorner * 2.0;
  vColor = aColor;
  vDistance = distance(world, uCamera);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A soft disc with a slightly brighter core, so a cloud of them reads as puffs and sparks.
constexpr const char* kFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float alpha = 1.0 - smoothstep(0.35, 1.0, r);
  if (alpha <= 0.003) discard;
  vec3 color = vColor.rgb * (1.0 + 0.35 * (1.0 - smoothstep(0.0, 0.5, r)));
  float fog = uFog.z * clamp((vDistance - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  color = mix(min(color, vec3(1.0)), uFogColor, fog);
  fragColor = vec4(color, vColor.a * alpha);
}
)";

// Position and size, then colour with alpha; the attribute offsets in EnsureGl and the packing in
// Draw must agree with this.
constexpr int kFloatsPerInstance = 8;

}  // namespace

ParticlePass::~ParticlePass() {
  if (_instances != 0) glDeleteBuffers(1, &_instances);
  if (_quad != 0) glDeleteBuffers(1, &_quad);
  if (_vao != 0) glDeleteVertexArrays(1, &_vao);
}

std::vector<ParticleInstance> ParticlePass::Collect(Scene& scene, const Vec3& cameraPosition,
                                                    const Vec3& cameraForward) {
  std::vector<ParticleInstance> out;
  for (const ParticleEffect* effect : scene.LiveComponents<ParticleEffect>()) {
    for (const Particle& p : effect->Particles()) {
      ParticleInstance i;
      i.Tint = effect->ColorOf(p);
      i.Size = effect->SizeOf(p);
      if (i.Tint.a <= 0.0f || i.Size <= 0.0f) continue;
      i.Position = effect->WorldPosition(p);
      i.Depth = Math::Dot(i.Position - cameraPosition, cameraForward);
      // With unit camera axes a corner lies about 0.71 of Size from the centre, so a whole Size of
      // slack keeps any quad that still reaches in front.
      if (i.Depth < -i.Size) continue;  // behind the camera
      out.push_back(i);
    }
  }
  std::sort(out.begin(), out.end(),
            [](const ParticleInstance& a, const ParticleInstance& b) { return a.Depth > b.Depth; });
  return out;
}

// A nonzero _vao marks the setup as done, and _failed keeps a shader that does not build from
// being compiled and logged again each frame.
bool ParticlePass::EnsureGl() {
  if (_vao != 0) return true;
  if (_failed) return false;
  std::string error;
  if (!_program.Build("particles", kVertex, kFragment, CurrentGlslDialect(), &error)) {
    Log::Error("ParticlePass: the particle shader does not build: " + error);
    _failed = true;
    return false;
  }
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenVertexArrays(1, &_vao);
  glBindVertexArray(_vao);
  glGenBuffers(1, &_quad);
  glBindBuffer(GL_ARRAY_BUFFER, _quad);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &_instances);
  glBindBuffer(GL_ARRAY_BUFFER, _instances);
  const GLsizei stride = kFloatsPerInstance * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  return true;
}

void ParticlePass::Draw(RenderFrame& frame) {
  _lastCount = 0;
  if (frame.Scene == nullptr || frame.Camera == nullptr) return;
  const std::vector<ParticleInstance> particles = Collect(*frame.Scene, frame.CameraPosition, frame.CameraForward);
  if (particles.empty() || !EnsureGl()) return;

  _upload.clear();
  _upload.reserve(particles.size() * kFloatsPerInstance);
  for (const ParticleInstance& p : particles) {
    _upload.insert(_upload.end(), {p.Position.x, p.Position.y, p.Position.z, p.Size, p.Tint.r, p.Tint.g, p.Tint.b,
                                   Math::Clamp01(p.Tint.a)});
  }
  glBindBuffer(GL_ARRAY_BUFFER, _instances);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(_upload.size() * sizeof(float));
  // The capacity starts at 0, so the first upload allocates storage. Growth at least doubles: with
  // room for 100, 101 particles give room for 200 and 300 give 300.
  if (particles.size() > _capacity) {
    _capacity = std::max(particles.size(), _capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * kFloatsPerInstance * sizeof(float)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, _upload.data());

  _program.Use();
  _program.Set("uViewProjection", frame.ViewProjection);
  _program.Set("uRight", frame.CameraRight);
  _program.Set("uUp", frame.CameraUp);
  _program.Set("uCamera", frame.CameraPosition);
  _program.Set("uFogColor", Vec3(frame.FogColor.r, frame.FogColor.g, frame.FogColor.b));
  // The third component switches fog, 0 leaving the colour alone. With start 10 and end 50, a
  // point at distance 30 is half fogged.
  _program.Set("uFog", Vec3(frame.FogStart, frame.FogEnd, frame.Fog ? 1.0f : 0.0f));

  // Tested against the world's depth but not written, so particles never hide each other.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // The strip's corners run counter-clockwise on screen, which counts as the back face here, so
  // culling would remove the quads.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(_vao);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
  frame.CountDrawCall();
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  _lastCount = static_cast<int>(particles.size());
}

}  // namespace Engine
