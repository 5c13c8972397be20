// Query helpers shared by the mesh and the crowd, over either build's Detour:
// snapping points onto the mesh, islands and straight paths. Internal to engine/nav.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavDetour.h"

namespace Engine::NavQueries {

// How far from the mesh an object may stand and still be put on it: a little
// more than the eroded border across, and an agent's height up or down.
Vec3 PlacementExtents(const NavBuildSettings& settings);

// Islands: polygons joined by links share a number, so what can be reached
// from a polygon is its island. One entry per polygon of the mesh's one tile.
std::vector<int> FindIslands(const Detail::DetourMesh& mesh);
int IslandOf(const Detail::DetourMesh& mesh, const std::vector<int>& islands, NavPolyRef ref);

// The nearest point to `point` (straight-line distance) on the polygons of
// `island`, or of any island when it is negative, however far away it is:
// widening searches, the last covering all of the mesh's bounds.
NavPoint NearestOnIsland(const Detail::DetourMesh& mesh, const std::vector<int>& islands, int island,
                         const Vec3& point);

// Corners from `start` to `end`, or to the nearest point it can reach of `end`.
std::vector<Vec3> StraightPath(const Detail::DetourMesh& mesh, const NavPoint& start, const NavPoint& end);

float Length(const std::vector<Vec3>& path);

}  // namespace Engine::NavQueries
