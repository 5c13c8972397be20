#include "engine/nav/NavQueries.h"

#include <algorithm>

namespace Engine::NavQueries {

namespace {
constexpr int MaxPathPolys = 256;
constexpr int MaxCorners = 256;
}  // namespace

Vec3 PlacementExtents(const NavBuildSettings& settings) {
  const float across = std::max(1.0f, 2.5f * settings.AgentRadius);
  return {across, std::max(1.0f, settings.AgentHeight), across};
}

NavPoint Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& point, const Vec3& halfExtents) {
  NavPoint out;
  if (dtStatusFailed(query.findNearestPoly(Ptr(point), Ptr(halfExtents), &filter, &out.Ref, Ptr(out.Position)))) {
    out.Ref = 0;
  }
  return out;
}

std::vector<int> FindIslands(const dtNavMesh& mesh) {
  const dtMeshTile* tile = mesh.getTile(0);
  if (tile == nullptr || tile->header == nullptr) return {};
  const int count = tile->header->polyCount;
  std::vector<int> parent(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) parent[i] = i;
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (int i = 0; i < count; ++i) {
    for (unsigned int k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
      const int j = static_cast<int>(mesh.decodePolyIdPoly(tile->links[k].ref));
      if (j >= 0 && j < count) parent[root(i)] = root(j);
    }
  }
  for (int i = 0; i < count; ++i) parent[i] = root(i);
  return parent;
}

int IslandOf(const dtNavMesh& mesh, const std::vector<int>& islands, dtPolyRef ref) {
  if (ref == 0) return -1;
  const unsigned int i = mesh.decodePolyIdPoly(ref);
  return i < islands.size() ? islands[i] : -1;
}

namespace {

// Keeps the closest point seen on polygons of one island.
class IslandNearest : public dtPolyQuery {
 public:
  IslandNearest(const dtNavMeshQuery& query, const dtNavMesh& mesh, const std::vector<int>& islands, int island,
                const Vec3& point)
      : _query(query), _mesh(mesh), _islands(islands), _island(island), _point(point) {}

  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      if (_island >= 0 && IslandOf(_mesh, _islands, refs[i]) != _island) continue;
      Vec3 closest;
      if (dtStatusFailed(_query.closestPointOnPoly(refs[i], Ptr(_point), Ptr(closest), nullptr))) continue;
      const float d = Math::Distance(closest, _point);
      if (Best.Ref == 0 || d < BestDistance) {
        Best = {refs[i], closest};
        BestDistance = d;
      }
    }
  }

  NavPoint Best;
  float BestDistance = 0.0f;

 private:
  const dtNavMeshQuery& _query;
  const dtNavMesh& _mesh;
  const std::vector<int>& _islands;
  int _island;
  Vec3 _point;
};

}  // namespace

NavPoint NearestOnIsland(const dtNavMeshQuery& query, const dtQueryFilter& filter, const dtNavMesh& mesh,
                         const std::vector<int>& islands, int island, const Vec3& point, const Vec3& boundsMin,
                         const Vec3& boundsMax) {
  // A point found within a box is the nearest of all once it is no further than
  // the box reaches on its shortest side; otherwise look wider.
  for (const float reach : {2.0f, 8.0f}) {
    IslandNearest nearest(query, mesh, islands, island, point);
    const Vec3 extents(reach, 2.0f * reach, reach);
    query.queryPolygons(Ptr(point), Ptr(extents), &filter, &nearest);
    if (nearest.Best.Ref != 0 && nearest.BestDistance <= reach) return nearest.Best;
  }
  IslandNearest nearest(query, mesh, islands, island, point);
  const Vec3 all = glm::max(glm::abs(point - boundsMin), glm::abs(point - boundsMax)) + Vec3(1.0f);
  query.queryPolygons(Ptr(point), Ptr(all), &filter, &nearest);
  return nearest.Best;
}

std::vector<Vec3> StraightPath(dtNavMeshQuery& query, const dtQueryFilter& filter, const NavPoint& start,
                               const NavPoint& end) {
  dtPolyRef polys[MaxPathPolys];
  int count = 0;
  if (dtStatusFailed(query.findPath(start.Ref, end.Ref, Ptr(start.Position), Ptr(end.Position), &filter, polys, &count,
                                    MaxPathPolys)) ||
      count == 0) {
    return {};
  }
  Vec3 goal = end.Position;
  // A partial path stops at the polygon nearest the goal: aim for its closest point.
  if (polys[count - 1] != end.Ref) query.closestPointOnPoly(polys[count - 1], Ptr(end.Position), Ptr(goal), nullptr);
  return StraightPath(query, start.Position, goal, polys, count);
}

std::vector<Vec3> StraightPath(const dtNavMeshQuery& query, const Vec3& start, const Vec3& end,
                               const dtPolyRef* corridor, int corridorCount) {
  if (corridorCount <= 0) return {};
  std::vector<Vec3> corners(MaxCorners);
  int count = 0;
  if (dtStatusFailed(query.findStraightPath(Ptr(start), Ptr(end), corridor, corridorCount, Ptr(corners[0]), nullptr,
                                            nullptr, &count, MaxCorners))) {
    return {};
  }
  corners.resize(static_cast<size_t>(count));
  return corners;
}

float Length(const std::vector<Vec3>& path) {
  float length = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length += Math::Distance(path[i - 1], path[i]);
  return length;
}

}  // namespace Engine::NavQueries
