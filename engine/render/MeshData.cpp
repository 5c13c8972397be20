/*
 * Meshes are built by appending vertices and index triples, then measured and checked. Flat
 * shading comes from giving each triangle three vertices of its own, since a shared vertex could
 * carry only one normal. Adding does not check indices, so IsValid has to be asked before they are
 * trusted.
 */
#include "engine/render/MeshData.h"

#include <algorithm>

namespace Engine {

uint32_t MeshData::Add(const MeshVertex& v) {
  Vertices.push_back(v);
  return static_cast<uint32_t>(Vertices.size() - 1);
}

void MeshData::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  Indices.push_back(a);
  Indices.push_back(b);
  Indices.push_back(c);
}

void MeshData::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) {
  // The corner order decides which way the normal points: swapping b and c flips it.
  const Vec3 normal = Math::Normalize(Math::Cross(b - a, c - a));
  const uint32_t first = static_cast<uint32_t>(Vertices.size());
  Vertices.push_back({a, normal, Vec2(0.0f), color});
  Vertices.push_back({b, normal, Vec2(1.0f, 0.0f), color});
  Vertices.push_back({c, normal, Vec2(0.0f, 1.0f), color});
  AddTriangle(first, first + 1, first + 2);
}

Vec3 MeshData::BoundsCenter() const {
  if (Vertices.empty()) return Vec3(0.0f);
  Vec3 lo = Vertices.front().Position;
  Vec3 hi = lo;
  for (const MeshVertex& v : Vertices) {
    lo = glm::min(lo, v.Position);
    hi = glm::max(hi, v.Position);
  }
  return (lo + hi) * 0.5f;
}

// Corners (0,0,0), (4,0,0) and (0,2,0) give the centre (2,1,0) and a radius of about 2.24. An
// empty mesh gives 0.
float MeshData::BoundsRadius() const {
  const Vec3 center = BoundsCenter();
  float radius = 0.0f;
  for (const MeshVertex& v : Vertices) radius = std::max(radius, Math::Distance(center, v.Position));
  return radius;
}

// An empty mesh passes, as zero is a multiple of three.
bool MeshData::IsValid() const {
  if (Indices.size() % 3 != 0) return false;
  return std::all_of(Indices.begin(), Indices.end(), [&](uint32_t i) { return i < Vertices.size(); });
}

MeshData Faceted(const MeshData& mesh) {
  MeshData out;
  out.Vertices.reserve(mesh.Indices.size());
  out.Indices.reserve(mesh.Indices.size());
  // Adding to i avoids the unsigned wrap that size() - 2 would have on an empty list, and skips a
  // partial last triangle. The indices themselves must be in range.
  for (size_t i = 0; i + 2 < mesh.Indices.size(); i += 3) {
    const MeshVertex& a = mesh.Vertices[mesh.Indices[i]];
    const MeshVertex& b = mesh.Vertices[mesh.Indices[i + 1]];
    const MeshVertex& c = mesh.Vertices[mesh.Indices[i + 2]];
    const Vec3 normal = Math::Normalize(Math::Cross(b.Position - a.Position, c.Position - a.Position));
    // Position, texture coordinate and colour are kept; 36 indices always become 36 vertices.
    for (const MeshVertex* v : {&a, &b, &c}) {
      MeshVertex copy = *v;
      copy.Normal = normal;
      out.Indices.push_back(out.Add(copy));
    }
  }
  return out;
}

}  // namespace Engine
