// The triangle soup a navigation mesh is baked from, in world space: the level's
// static ground, and the static obstacles that only cut holes into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct NavInputGeometry {
  std::vector<Vec3> Vertices;
  std::vector<int> Indices;  // three per triangle
  // Per triangle: 1 for ground (walkable where it is flat enough), 0 for an
  // obstacle that blocks but is never walked on. Empty means all ground.
  std::vector<uint8_t> Walkable;

  size_t TriangleCount() const { return Indices.size() / 3; }
  bool IsEmpty() const { return Indices.empty(); }
  bool IsWalkable(size_t triangle) const { return Walkable.empty() || Walkable[triangle] != 0; }

  // Triangles given in a local space, placed by `toWorld`. Triangles that name a
  // vertex outside `vertices` are left out; returns how many were.
  size_t AddTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices, const Mat4& toWorld,
                      bool walkable);
  // A box of edge lengths `size` around `center`, both in the space `toWorld` maps from.
  void AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool walkable);
  // World-space round shapes, as low-polygon hulls (fine at the grid's resolution).
  void AddSphere(const Vec3& center, float radius, bool walkable);
  // `axis` is the unit direction from one cap to the other; `height` is end to end.
  void AddCapsule(const Vec3& center, const Vec3& axis, float radius, float height, bool walkable);
  void Append(const NavInputGeometry& other);

 private:
  void Mark(size_t firstTriangle, bool walkable);
};

}  // namespace Engine
