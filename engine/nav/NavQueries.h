// Detour query helpers shared by the mesh and the crowd: snapping points onto the
// mesh and straight paths. Internal to engine/nav.
#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"

namespace Engine {

struct NavPoint {
  dtPolyRef Ref = 0;  // 0: none found
  Vec3 Position{0.0f};
};

namespace NavQueries {

inline const float* Ptr(const Vec3& v) { return &v.x; }
inline float* Ptr(Vec3& v) { return &v.x; }

// How far from the mesh an object may stand and still be put on it: a little
// more than the eroded border across, and an agent's height up or down.
Vec3 PlacementExtents(const NavBuildSettings& settings);

NavPoint Nearest(const dtNavMeshQuery& query, const dtQueryFilter& filter, const Vec3& point, const Vec3& halfExtents);

// Islands: polygons joined by links share a number, so what can be reached
// from a polygon is its island. One entry per polygon of the mesh's one tile.
std::vector<int> FindIslands(const dtNavMesh& mesh);
int IslandOf(const dtNavMesh& mesh, const std::vector<int>& islands, dtPolyRef ref);

// The nearest point to `point` (straight-line distance) on the polygons of
// `island`, or of any island when it is negative, however far away it is:
// widening searches, the last covering all of `boundsMin`..`boundsMax`.
NavPoint NearestOnIsland(const dtNavMeshQuery& query, const dtQueryFilter& filter, const dtNavMesh& mesh,
                         const std::vector<int>& islands, int island, const Vec3& point, const Vec3& boundsMin,
                         const Vec3& boundsMax);

// Corners from `start` to `end`, or to the nearest point it can reach of `end`.
std::vector<Vec3> StraightPath(dtNavMeshQuery& query, const dtQueryFilter& filter, const NavPoint& start,
                               const NavPoint& end);
// The same along an existing polygon corridor.
std::vector<Vec3> StraightPath(const dtNavMeshQuery& query, const Vec3& start, const Vec3& end,
                               const dtPolyRef* corridor, int corridorCount);

float Length(const std::vector<Vec3>& path);

}  // namespace NavQueries
}  // namespace Engine
