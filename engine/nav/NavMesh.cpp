/*
 * Guards and wraps the Detour mesh. Build checks the input, bakes it and labels the polygons with
 * their islands; path queries then use those labels to keep a path's end on the part its start
 * stands on. A build that fails a check leaves _detour null, and both queries test for that first.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavDetour.h"
#include "engine/nav/NavQueries.h"

namespace Engine {

namespace {

bool AllFinite(const NavInputGeometry& g) {
  return std::all_of(g.Vertices.begin(), g.Vertices.end(),
                     [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); });
}

// IsWalkable reads its flag without a bounds check, so the flags must be absent or number one per
// triangle. Seven indices fail at once, as 7 % 3 is 1.
bool IndicesInRange(const NavInputGeometry& g) {
  const int n = static_cast<int>(g.Vertices.size());
  return g.Indices.size() % 3 == 0 &&
         std::all_of(g.Indices.begin(), g.Indices.end(), [n](int i) { return i >= 0 && i < n; }) &&
         (g.Walkable.empty() || g.Walkable.size() == g.TriangleCount());
}

}  // namespace

NavMesh::NavMesh() = default;
// Defined here, where DetourMesh is a complete type, because the unique_ptr member has to delete
// it.
NavMesh::~NavMesh() = default;

std::shared_ptr<NavMesh> NavMesh::Build(const NavInputGeometry& geometry, const NavBuildSettings& settings,
                                        const std::string& name) {
  const auto start = std::chrono::steady_clock::now();
  std::shared_ptr<NavMesh> mesh(new NavMesh());
  mesh->_settings = settings;
  if (!AllFinite(geometry) || !IndicesInRange(geometry)) {
    Log::Warning("NavMesh: " + name + " has broken geometry (vertices that are not numbers or indices out of " +
                 "range); its navigation mesh is empty");
  } else if (settings.CellSize <= 0.0f || settings.CellHeight <= 0.0f || settings.AgentHeight <= 0.0f ||
             settings.AgentRadius < 0.0f || settings.MaxClimb < 0.0f || settings.MaxSlope <= 0.0f ||
             settings.MaxSlope >= 90.0f) {
    Log::Warning("NavMesh: the build settings for " + name + " are out of range; its navigation mesh is empty");
  } else if (geometry.IsEmpty() || (mesh->_detour = Detail::DetourMesh::Bake(geometry, settings, name)) == nullptr) {
    Log::Warning("NavMesh: " + name + " has no walkable ground; its navigation mesh is empty");
  } else {
    mesh->_polygonCount = mesh->_detour->PolygonCount();
    mesh->_islands = NavQueries::FindIslands(*mesh->_detour);
    mesh->_boundsMin = mesh->_detour->BoundsMin();
    mesh->_boundsMax = mesh->_detour->BoundsMax();
  }
  mesh->_buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return mesh;
}

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) const {
  // The negated comparison also turns away a NaN distance, which `maxDistance <= 0.0f` would let
  // through.
  if (_detour == nullptr || !(maxDistance > 0.0f)) return std::nullopt;
  const NavPoint found = _detour->Nearest(point, Vec3(maxDistance, 2.0f * maxDistance, maxDistance));
  if (found.Ref == 0) return std::nullopt;
  return found.Position;
}

std::vector<Vec3> NavMesh::CalculatePath(const Vec3& from, const Vec3& to) const {
  if (_detour == nullptr) return {};
  const NavPoint start = _detour->Nearest(from, NavQueries::PlacementExtents(_settings));
  if (start.Ref == 0) return {};
  // The end is searched for only on the start's island, so a `to` across a gap leads to the
  // nearest reachable point instead of to no path.
  const int island = NavQueries::IslandOf(*_detour, _islands, start.Ref);
  const NavPoint end = NavQueries::NearestOnIsland(*_detour, _islands, island, to);
  if (end.Ref == 0) return {};
  return NavQueries::StraightPath(*_detour, start, end);
}

}  // namespace Engine
