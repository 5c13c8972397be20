/*
 * Culling planes are taken straight from the matrix: a point is inside when its dot product with
 * every plane is at least zero. Both tests may keep a sphere just outside a corner.
 */
#include "engine/render/Frustum.h"

namespace Engine {

Frustum::Frustum(const Mat4& m) {
  const auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  _planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (Vec4& p : _planes) {
    // Unit normals make the dot products true distances, comparable with a radius.
    const float length = glm::length(Vec3(p));
    if (length > 0.0f) p /= length;
  }
}

bool Frustum::IntersectsSphere(const Vec3& center, float radius) const {
  for (const Vec4& p : _planes) {
    if (glm::dot(Vec3(p), center) + p.w < -radius) return false;
  }
  return true;
}

bool Frustum::IntersectsSweptSphere(const Vec3& center, float radius, const Vec3& offset) const {
  for (const Vec4& p : _planes) {
    const float start = glm::dot(Vec3(p), center) + p.w;
    const float end = start + glm::dot(Vec3(p), offset);
    // Both ends must lie behind the same plane: with radius 1, distances -3 and 2 cross it and are
    // kept.
    if (start < -radius && end < -radius) return false;
  }
  return true;
}

}  // namespace Engine
