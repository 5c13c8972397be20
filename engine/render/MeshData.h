// A triangle mesh in memory, before it goes to the GPU: what the primitive
// generators and the model reader make, and what the renderer uploads.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct MeshVertex {
  Vec3 Position{0.0f};
  Vec3 Normal{0.0f, 1.0f, 0.0f};
  Vec2 Uv{0.0f};
  Vec4 Color{1.0f};  // multiplied into the material's colour
};

struct MeshData {
  std::vector<MeshVertex> Vertices;
  // Three per triangle, ordered so that cross(b - a, c - a) points out of the
  // surface (the left-handed view shows such a triangle clockwise).
  std::vector<uint32_t> Indices;

  size_t TriangleCount() const { return Indices.size() / 3; }
  // Appends a vertex and returns its index.
  uint32_t Add(const MeshVertex& v);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // A triangle of its own with the face's normal, for a faceted look.
  void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color = Vec4(1.0f));

  // The centre of the vertices' bounding box and the radius around it that holds
  // every vertex: what culling tests against.
  Vec3 BoundsCenter() const;
  float BoundsRadius() const;
  // True when every index names a vertex and the count is a multiple of three.
  bool IsValid() const;
};

// The same surface with each triangle on vertices of its own carrying the face's
// normal: the faceted low-poly look.
MeshData Faceted(const MeshData& mesh);

}  // namespace Engine
