#include "engine/nav/NavQueries.h"

#include <algorithm>

namespace Engine::NavQueries {

Vec3 PlacementExtents(const NavBuildSettings& settings) {
  const float across = std::max(1.0f, 2.5f * settings.AgentRadius);
  return {across, std::max(1.0f, settings.AgentHeight), across};
}

std::vector<int> FindIslands(const Detail::DetourMesh& mesh) {
  const int count = mesh.PolygonCount();
  std::vector<int> parent(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) parent[i] = i;
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const auto& [i, j] : mesh.Links()) {
    if (i >= 0 && i < count && j >= 0 && j < count) parent[root(i)] = root(j);
  }
  for (int i = 0; i < count; ++i) parent[i] = root(i);
  return parent;
}

int IslandOf(const Detail::DetourMesh& mesh, const std::vector<int>& islands, NavPolyRef ref) {
  const int i = mesh.PolyIndex(ref);
  return i >= 0 && static_cast<size_t>(i) < islands.size() ? islands[static_cast<size_t>(i)] : -1;
}

namespace {

// The closest point seen on polygons of one island within a box.
struct IslandNearest {
  NavPoint Best;
  float BestDistance = 0.0f;

  void Search(const Detail::DetourMesh& mesh, const std::vector<int>& islands, int island, const Vec3& point,
              const Vec3& extents) {
    for (const NavPolyRef ref : mesh.Polygons(point, extents)) {
      if (island >= 0 && IslandOf(mesh, islands, ref) != island) continue;
      Vec3 closest;
      if (!mesh.ClosestPointOnPoly(ref, point, closest)) continue;
      const float d = Math::Distance(closest, point);
      if (Best.Ref == 0 || d < BestDistance) {
        Best = {ref, closest};
        BestDistance = d;
      }
    }
  }
};

}  // namespace

NavPoint NearestOnIsland(const Detail::DetourMesh& mesh, const std::vector<int>& islands, int island,
                         const Vec3& point) {
  // A point found within a box is the nearest of all once it is no further than
  // the box reaches on its shortest side; otherwise look wider.
  for (const float reach : {2.0f, 8.0f}) {
    IslandNearest nearest;
    nearest.Search(mesh, islands, island, point, Vec3(reach, 2.0f * reach, reach));
    if (nearest.Best.Ref != 0 && nearest.BestDistance <= reach) return nearest.Best;
  }
  IslandNearest nearest;
  const Vec3 all = glm::max(glm::abs(point - mesh.BoundsMin()), glm::abs(point - mesh.BoundsMax())) + Vec3(1.0f);
  nearest.Search(mesh, islands, island, point, all);
  return nearest.Best;
}

std::vector<Vec3> StraightPath(const Detail::DetourMesh& mesh, const NavPoint& start, const NavPoint& end) {
  const std::vector<NavPolyRef> polys = mesh.FindPath(start, end);
  if (polys.empty()) return {};
  Vec3 goal = end.Position;
  // A partial path stops at the polygon nearest the goal: aim for its closest point.
  if (polys.back() != end.Ref) mesh.ClosestPointOnPoly(polys.back(), end.Position, goal);
  return mesh.StraightPath(start.Position, goal, polys);
}

float Length(const std::vector<Vec3>& path) {
  float length = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length += Math::Distance(path[i - 1], path[i]);
  return length;
}

}  // namespace Engine::NavQueries
