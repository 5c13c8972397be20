/*
 * Collects triangles from meshes, boxes, spheres and capsules into one shared vertex and index
 * list, with a ground flag per triangle. Each shape notes the triangle and vertex counts before it
 * appends anything: the vertex count shifts its indices, and the triangle count tells Mark where
 * its flags begin. Walkable stays empty as long as everything is ground and is filled in at the
 * first obstacle. From then on it has to stay as long as the triangle list.
 */
#include "engine/nav/NavInputGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

Vec3 Apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// Any unit vector at right angles to `axis`.
Vec3 Perpendicular(const Vec3& axis) {
  // The helper must not be close to parallel with the axis, or the cross product would shrink
  // towards zero. An upright axis (0, 1, 0) therefore takes Right. The 0.9 presumes a unit axis.
  const Vec3 helper = std::abs(axis.y) < 0.9f ? Math::Up : Math::Right;
  return Math::Normalize(Math::Cross(axis, helper));
}

}  // namespace

// Call it after the new indices are in, as it fills up to the present count. With 10 ground
// triangles and then a 12-triangle obstacle box, it writes 10 ones and grows the list to 22 with
// zeros.
void NavInputGeometry::Mark(size_t firstTriangle, bool walkable) {
  if (walkable && Walkable.empty()) return;  // still all ground
  if (Walkable.empty()) Walkable.assign(firstTriangle, 1);
  Walkable.resize(TriangleCount(), walkable ? 1 : 0);
}

size_t NavInputGeometry::AddTriangles(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                      const Mat4& toWorld, bool walkable) {
  const size_t firstTriangle = TriangleCount();
  const int base = static_cast<int>(Vertices.size());
  const int count = static_cast<int>(vertices.size());
  Vertices.reserve(Vertices.size() + vertices.size());
  for (const Vec3& v : vertices) Vertices.push_back(Apply(toWorld, v));
  size_t skipped = 0;
  // One or two indices left over at the end form no triangle and are not counted as skipped.
  // Vertices of skipped triangles stay in the list, which keeps base plus index right for the
  // others.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++skipped;
      continue;
    }
    Indices.insert(Indices.end(), {base + a, base + b, base + c});
  }
  Mark(firstTriangle, walkable);
  return skipped;
}

void NavInputGeometry::AddBox(const Mat4& toWorld, const Vec3& center, const Vec3& size, bool walkable) {
  const size_t firstTriangle = TriangleCount();
  const int base = static_cast<int>(Vertices.size());
  const Vec3 h = size * 0.5f;
  // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
  for (int i = 0; i < 8; ++i) {
    // Corner 5 is binary 101, so it lies at +x, -y, +z.
    const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    Vertices.push_back(Apply(toWorld, center + sign * h));
  }
  // Two triangles per face, wound outwards.
  static constexpr int Faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},   // -z, +z
                                       {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},   // -y, +y
                                       {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};  // -x, +x
  for (const auto& f : Faces) Indices.insert(Indices.end(), {base + f[0], base + f[1], base + f[2]});
  Mark(firstTriangle, walkable);
}

void NavInputGeometry::AddSphere(const Vec3& center, float radius, bool walkable) {
  // A height of two radii leaves no straight part, so both caps meet at the centre and the two
  // equator rings coincide.
  AddCapsule(center, Math::Up, radius, 2.0f * radius, walkable);
}

void NavInputGeometry::AddCapsule(const Vec3& center, const Vec3& axisIn, float radius, float height, bool walkable) {
  constexpr int Segments = 8;
  constexpr int Stacks = 6;  // even, so there is an equator ring to split the caps at
  const size_t firstTriangle = TriangleCount();
  const Vec3 axis = Math::Normalize(axisIn);
  const Vec3 u = Perpendicular(axis);
  const Vec3 w = Math::Cross(axis, u);
  // Half the straight part between the caps; a height under two radii gives 0 and so a sphere.
  const float half = std::max(0.0f, height * 0.5f - radius);

  // Rings from the top cap down; the equator appears twice, once per cap.
  std::vector<std::pair<float, float>> rings;  // (offset along the axis, ring radius)
  // The poles are added apart, so i runs from 1 to 5, in steps of 30 degrees. At i = 3 both tests
  // hold, which makes 6 rings of 8 vertices, 50 vertices with the poles.
  for (int i = 1; i < Stacks; ++i) {
    const float theta = Math::Pi * static_cast<float>(i) / Stacks;
    const float along = std::cos(theta) * radius, across = std::sin(theta) * radius;
    if (i <= Stacks / 2) rings.emplace_back(along + half, across);
    if (i >= Stacks / 2) rings.emplace_back(along - half, across);
  }
  const int top = static_cast<int>(Vertices.size());
  Vertices.push_back(center + axis * (half + radius));
  const int first = static_cast<int>(Vertices.size());
  for (const auto& [along, across] : rings) {
    for (int s = 0; s < Segments; ++s) {
      const float phi = 2.0f * Math::Pi * static_cast<float>(s) / Segments;
      Vertices.push_back(center + axis * along + (u * std::cos(phi) + w * std::sin(phi)) * across);
    }
  }
  const int bottom = static_cast<int>(Vertices.size());
  Vertices.push_back(center - axis * (half + radius));

  auto triangle = [&](int a, int b, int c) {
    // Outward winding: the hull is convex and holds its centre.
    const Vec3 n = Math::Cross(Vertices[b] - Vertices[a], Vertices[c] - Vertices[a]);
    // A normal pointing towards the centre means the wrong winding, and swapping two corners turns
    // it round. Callers of this lambda need not care about corner order.
    if (Math::Dot(n, (Vertices[a] + Vertices[b] + Vertices[c]) / 3.0f - center) < 0.0f) std::swap(b, c);
    Indices.insert(Indices.end(), {a, b, c});
  };
  const int ringCount = static_cast<int>(rings.size());
  // The remainder closes the ring: s + 1 = 8 leads back to vertex 0.
  auto at = [&](int ring, int s) { return first + ring * Segments + (s % Segments); };
  for (int s = 0; s < Segments; ++s) {
    triangle(top, at(0, s), at(0, s + 1));
    triangle(bottom, at(ringCount - 1, s + 1), at(ringCount - 1, s));
    for (int r = 0; r + 1 < ringCount; ++r) {
      triangle(at(r, s), at(r + 1, s), at(r + 1, s + 1));
      triangle(at(r, s), at(r + 1, s + 1), at(r, s + 1));
    }
  }
  Mark(firstTriangle, walkable);
}

void NavInputGeometry::Append(const NavInputGeometry& other) {
  const size_t firstTriangle = TriangleCount();
  const int base = static_cast<int>(Vertices.size());
  Vertices.insert(Vertices.end(), other.Vertices.begin(), other.Vertices.end());
  for (int i : other.Indices) Indices.push_back(base + i);
  if (other.Walkable.empty()) {
    Mark(firstTriangle, true);
  } else {
    // This list may still be empty for being all ground. Its earlier triangles need explicit ones
    // first, or the other's flags would land on them.
    if (Walkable.empty()) Walkable.assign(firstTriangle, 1);
    Walkable.insert(Walkable.end(), other.Walkable.begin(), other.Walkable.end());
  }
}

}  // namespace Engine
