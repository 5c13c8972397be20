#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Engine::Primitives {
namespace {

constexpr std::array<std::string_view, 6> kNames = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone"};

// One point of a profile turned about the y axis: distance from the axis, height,
// and the normal's outward and upward parts.
struct ProfilePoint {
  float Radius;
  float Y;
  float NormalOut;
  float NormalUp;
};

// Turns a profile (bottom to top) about y into a smooth surface; the seam gets
// its own column of vertices so the texture wraps once.
void Lathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
  const uint32_t base = static_cast<uint32_t>(mesh.Vertices.size());
  const int columns = segments + 1;
  for (size_t k = 0; k < profile.size(); ++k) {
    const ProfilePoint& p = profile[k];
    const float v = profile.size() > 1 ? static_cast<float>(k) / static_cast<float>(profile.size() - 1) : 0.0f;
    for (int j = 0; j < columns; ++j) {
      const float u = static_cast<float>(j) / static_cast<float>(segments);
      const float angle = u * 2.0f * Math::Pi;
      const float s = std::sin(angle);
      const float c = std::cos(angle);
      MeshVertex vertex;
      vertex.Position = {p.Radius * s, p.Y, p.Radius * c};
      vertex.Normal = Math::Normalize(Vec3(p.NormalOut * s, p.NormalUp, p.NormalOut * c));
      // Seen from outside, a growing angle runs to the viewer's left.
      vertex.Uv = {1.0f - u, v};
      mesh.Add(vertex);
    }
  }
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    for (int j = 0; j < segments; ++j) {
      const uint32_t a = base + static_cast<uint32_t>(k * columns + j);
      const uint32_t b = a + 1;
      const uint32_t c = a + 1 + static_cast<uint32_t>(columns);
      const uint32_t d = a + static_cast<uint32_t>(columns);
      // Rings of radius 0 (poles, apex) would only give slivers of no area.
      if (profile[k].Radius > 0.0f) mesh.AddTriangle(a, b, c);
      if (profile[k + 1].Radius > 0.0f) mesh.AddTriangle(a, c, d);
    }
  }
}

// A flat disc at height y facing up or down.
void Cap(MeshData& mesh, float radius, float y, bool up, int segments) {
  const Vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
  const uint32_t center = mesh.Add({Vec3(0.0f, y, 0.0f), normal, Vec2(0.5f), Vec4(1.0f)});
  for (int j = 0; j <= segments; ++j) {
    const float angle = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * Math::Pi;
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    // Seen from above the top cap has +z up; seen from below the bottom one has -z up.
    const Vec2 uv(0.5f + 0.5f * s, 0.5f + (up ? 0.5f : -0.5f) * c);
    mesh.Add({Vec3(radius * s, y, radius * c), normal, uv, Vec4(1.0f)});
  }
  for (int j = 0; j < segments; ++j) {
    const uint32_t a = center + 1 + static_cast<uint32_t>(j);
    if (up) {
      mesh.AddTriangle(center, a, a + 1);
    } else {
      mesh.AddTriangle(center, a + 1, a);
    }
  }
}

// A rectangle centred at `center` spanning ±right and ±up, as a viewer outside it
// sees it: the texture's u runs along `right` and v along `up`. In our
// left-handed view that viewer looks along -(up x right), so the face points
// along up x right.
void Quad(MeshData& mesh, const Vec3& center, const Vec3& right, const Vec3& up) {
  const Vec3 normal = Math::Normalize(Math::Cross(up, right));
  const uint32_t a = mesh.Add({center - right - up, normal, Vec2(0.0f, 0.0f), Vec4(1.0f)});
  const uint32_t b = mesh.Add({center - right + up, normal, Vec2(0.0f, 1.0f), Vec4(1.0f)});
  const uint32_t c = mesh.Add({center + right + up, normal, Vec2(1.0f, 1.0f), Vec4(1.0f)});
  const uint32_t d = mesh.Add({center + right - up, normal, Vec2(1.0f, 0.0f), Vec4(1.0f)});
  mesh.AddTriangle(a, b, c);
  mesh.AddTriangle(a, c, d);
}

// Points of a half circle of `radius` around height `y`, from angle `from` to
// `to` (radians, 0 at the equator, positive upwards).
void Arc(std::vector<ProfilePoint>& out, float radius, float y, float from, float to, int steps) {
  for (int i = 0; i <= steps; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
    const float c = std::cos(a);
    const float s = std::sin(a);
    out.push_back({std::max(0.0f, radius * c), y + radius * s, c, s});
  }
}

}  // namespace

MeshData Box() {
  MeshData mesh;
  const float h = 0.5f;
  const Vec3 x(h, 0, 0), y(0, h, 0), z(0, 0, h);
  Quad(mesh, -z, x, y);  // the face a camera behind the box sees
  Quad(mesh, z, -x, y);
  Quad(mesh, x, z, y);
  Quad(mesh, -x, -z, y);
  Quad(mesh, y, x, z);
  Quad(mesh, -y, x, -z);
  return mesh;
}

MeshData Sphere(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<ProfilePoint> profile;
  Arc(profile, 0.5f, 0.0f, -Math::Pi / 2, Math::Pi / 2, rings);
  MeshData mesh;
  Lathe(mesh, profile, segments);
  return mesh;
}

MeshData Capsule(int segments, int ringsPerCap) {
  segments = std::max(segments, 3);
  ringsPerCap = std::max(ringsPerCap, 1);
  std::vector<ProfilePoint> profile;
  Arc(profile, 0.5f, -0.5f, -Math::Pi / 2, 0.0f, ringsPerCap);
  Arc(profile, 0.5f, 0.5f, 0.0f, Math::Pi / 2, ringsPerCap);
  MeshData mesh;
  Lathe(mesh, profile, segments);
  return mesh;
}

MeshData Cylinder(int segments) {
  segments = std::max(segments, 3);
  MeshData mesh;
  Lathe(mesh, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}}, segments);
  Cap(mesh, 0.5f, 1.0f, true, segments);
  Cap(mesh, 0.5f, -1.0f, false, segments);
  return mesh;
}

MeshData Plane(float size) {
  MeshData mesh;
  const float h = size * 0.5f;
  Quad(mesh, Vec3(0.0f), Vec3(h, 0, 0), Vec3(0, 0, h));
  return mesh;
}

MeshData Cone(int segments) {
  segments = std::max(segments, 3);
  // The side leans in by 0.5 over a height of 1.
  const Vec2 n = glm::normalize(Vec2(1.0f, 0.5f));
  MeshData mesh;
  Lathe(mesh, {{0.5f, -0.5f, n.x, n.y}, {0.0f, 0.5f, n.x, n.y}}, segments);
  Cap(mesh, 0.5f, -0.5f, false, segments);
  return mesh;
}

std::optional<MeshData> Make(std::string_view name) {
  if (name == "Box") return Box();
  if (name == "Sphere") return Sphere();
  if (name == "Capsule") return Capsule();
  if (name == "Cylinder") return Cylinder();
  if (name == "Plane") return Plane();
  if (name == "Cone") return Cone();
  return std::nullopt;
}

bool IsPrimitive(std::string_view name) { return std::find(kNames.begin(), kNames.end(), name) != kNames.end(); }

std::span<const std::string_view> Names() { return kNames; }

}  // namespace Engine::Primitives
