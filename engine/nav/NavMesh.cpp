#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>

#include "engine/nav/NavQueries.h"

namespace Engine {

NavMesh::~NavMesh() {
  _query.reset();
  if (_mesh != nullptr) dtFreeNavMesh(_mesh);
}

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) const {
  if (_query == nullptr || !(maxDistance > 0.0f)) return std::nullopt;
  const dtQueryFilter filter;
  const NavPoint found =
      NavQueries::Nearest(*_query, filter, point, Vec3(maxDistance, 2.0f * maxDistance, maxDistance));
  if (found.Ref == 0) return std::nullopt;
  return found.Position;
}

std::vector<Vec3> NavMesh::CalculatePath(const Vec3& from, const Vec3& to) const {
  if (_query == nullptr) return {};
  const dtQueryFilter filter;
  const NavPoint start = NavQueries::Nearest(*_query, filter, from, NavQueries::PlacementExtents(_settings));
  if (start.Ref == 0) return {};
  const int island = NavQueries::IslandOf(*_mesh, _islands, start.Ref);
  const NavPoint end =
      NavQueries::NearestOnIsland(*_query, filter, *_mesh, _islands, island, to, _boundsMin, _boundsMax);
  if (end.Ref == 0) return {};
  return NavQueries::StraightPath(*_query, filter, start, end);
}

}  // namespace Engine
