#include "engine/nav/NavBakePlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

namespace Engine::Detail {

namespace {

// Larger grids would take seconds and hundreds of megabytes; such a level gets
// coarser cells instead.
constexpr double MaxGridCells = 4096.0 * 4096.0;
// Recast's tallest span, in cells.
constexpr int SpanMaxHeight = (1 << 13) - 1;

// Ground triangles flat enough to stand on, either way up: mesh content is not
// always wound the same way. Obstacle triangles only block.
std::vector<unsigned char> TriangleAreas(const NavInputGeometry& g, float maxSlope) {
  const float minUp = std::cos(maxSlope * Math::Deg2Rad);
  std::vector<unsigned char> areas(g.TriangleCount(), NavNullArea);
  for (size_t t = 0; t < areas.size(); ++t) {
    if (!g.IsWalkable(t)) continue;
    const Vec3& a = g.Vertices[g.Indices[3 * t]];
    const Vec3 n =
        Math::Normalize(Math::Cross(g.Vertices[g.Indices[3 * t + 1]] - a, g.Vertices[g.Indices[3 * t + 2]] - a));
    if (std::abs(n.y) > minUp) areas[t] = NavWalkableArea;
  }
  return areas;
}

// As Recast sizes its grids.
void GridSize(NavBakePlan& p) {
  p.Width = static_cast<int>((p.BoundsMax.x - p.BoundsMin.x) / p.CellSize + 0.5f);
  p.Height = static_cast<int>((p.BoundsMax.z - p.BoundsMin.z) / p.CellSize + 0.5f);
}

}  // namespace

std::optional<NavBakePlan> PlanNavBake(const NavInputGeometry& geometry, const NavBuildSettings& s,
                                       const std::string& name) {
  NavBakePlan p;
  p.CellSize = s.CellSize;
  p.CellHeight = s.CellHeight;
  p.WalkableSlopeAngle = s.MaxSlope;
  p.WalkableHeight = static_cast<int>(std::ceil(s.AgentHeight / p.CellHeight));
  p.WalkableClimb = static_cast<int>(std::floor(s.MaxClimb / p.CellHeight));
  p.MaxSimplificationError = s.MaxSimplificationError;
  p.DetailSampleMaxError = s.DetailSampleMaxError;

  Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const Vec3& v : geometry.Vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  p.BoundsMin = lo;
  p.BoundsMax = hi;
  // Whole cells from a round height, so that ground at a round height lies on a
  // cell boundary and comes out exact.
  p.BoundsMin.y = std::floor(p.BoundsMin.y / p.CellHeight) * p.CellHeight;
  GridSize(p);
  const double cells = static_cast<double>(p.Width) * p.Height;
  if (cells > MaxGridCells) {
    p.CellSize *= static_cast<float>(std::sqrt(cells / MaxGridCells));
    GridSize(p);
    Log::Info("NavMesh: " + name + " is large; baking it with cells of " + std::to_string(p.CellSize) + " m");
  }
  if ((p.BoundsMax.y - p.BoundsMin.y) / p.CellHeight > SpanMaxHeight * 0.9f) {
    Log::Warning("NavMesh: " + name + " is too tall to bake (" + std::to_string(p.BoundsMax.y - p.BoundsMin.y) + " m)");
    return std::nullopt;
  }
  p.WalkableRadius = static_cast<int>(std::ceil(s.AgentRadius / p.CellSize));
  p.MaxEdgeLength = static_cast<int>(s.MaxEdgeLength / p.CellSize);
  p.MinRegionArea = static_cast<int>(s.MinRegionArea / (p.CellSize * p.CellSize));
  p.MergeRegionArea = static_cast<int>(s.MergeRegionArea / (p.CellSize * p.CellSize));
  p.DetailSampleDistance = s.DetailSampleDistance < 0.9f * p.CellSize ? 0.0f : s.DetailSampleDistance;

  const std::vector<unsigned char> areas = TriangleAreas(geometry, s.MaxSlope);
  if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a == NavWalkableArea; })) {
    return std::nullopt;
  }
  for (size_t t = 0; t < geometry.TriangleCount(); ++t) {
    auto& into = geometry.IsWalkable(t) ? p.GroundTriangles : p.ObstacleTriangles;
    const auto first = geometry.Indices.begin() + static_cast<std::ptrdiff_t>(3 * t);
    into.insert(into.end(), first, first + 3);
    if (geometry.IsWalkable(t)) p.GroundAreas.push_back(areas[t]);
  }
  return p;
}

}  // namespace Engine::Detail
