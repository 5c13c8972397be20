// The six planes of a view-projection volume, for culling bounding spheres.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace Engine {

class Frustum {
 public:
  // From a matrix whose clip volume is -w <= x, y, z <= w (the _NO projections).
  explicit Frustum(const Mat4& viewProjection);
  bool IntersectsSphere(const Vec3& center, float radius) const;
  // The sphere swept from `center` along `offset`: what a caster's shadow can
  // reach when `offset` runs along the light.
  bool IntersectsSweptSphere(const Vec3& center, float radius, const Vec3& offset) const;

 private:
  std::array<Vec4, 6> _planes;  // xyz normal pointing inside, w distance
};

}  // namespace Engine
