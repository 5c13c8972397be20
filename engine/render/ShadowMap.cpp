/*
 * Fits an orthographic light box around eight view corners and owns the depth texture that box is
 * drawn into. FitShadow is pure arithmetic and touches no GL state. The ShadowMap constructor
 * builds the texture and its framebuffer, BeginDrawing makes them the current target for a depth
 * pass, and the destructor deletes both, so it needs the GL context too.
 */
#include "engine/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace Engine {

ShadowFit FitShadow(const Vec3& lightDirection, const std::array<Vec3, 8>& corners, int mapSize, float casterReach) {
  const Vec3 forward = Math::Normalize(lightDirection);
  // A light within about 8 degrees of vertical is almost parallel to the Y axis, which would leave
  // lookAt without a usable sideways axis, so Z serves as up there.
  const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
  const Mat4 rotation = glm::lookAtLH(Vec3(0.0f), forward, up);

  Vec3 center(0.0f);
  for (const Vec3& c : corners) center += c;
  center /= 8.0f;
  float radius = 0.0f;
  for (const Vec3& c : corners) radius = std::max(radius, Math::Distance(center, c));
  // Rounded up so the box keeps its size while the view turns.
  radius = std::max(std::ceil(radius * 4.0f) / 4.0f, 0.25f);

  const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  Vec3 local = Vec3(rotation * Vec4(center, 1.0f));
  // Snapping happens in light space, where texels line up with x and y. With radius 8 and a 1024
  // map a texel is 0.015625, so x = 1.02 becomes 65 texels, 1.015625.
  local.x = std::floor(local.x / texel) * texel;
  local.y = std::floor(local.y / texel) * texel;

  ShadowFit fit;
  fit.TexelWorldSize = texel;
  // Depth grows along the light, so subtracting casterReach moves only the near plane, towards the
  // light.
  fit.ViewProjection = glm::orthoLH_NO(local.x - radius, local.x + radius, local.y - radius, local.y + radius,
                                       local.z - radius - casterReach, local.z + radius) *
                       rotation;
  return fit;
}

ShadowMap::ShadowMap(int size) : _size(size) {
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D, _texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Filtered comparisons: each tap is already a small blend of four.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  glGenFramebuffers(1, &_framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("Renderer: the shadow map cannot be drawn into; shadows are off");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &_framebuffer);
  glDeleteTextures(1, &_texture);
}

void ShadowMap::BeginDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  glViewport(0, 0, _size, _size);
  // glClear obeys the depth mask, so with depth writes left off the clear would do nothing.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace Engine
