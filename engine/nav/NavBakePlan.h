// What a bake will do, worked out before Recast runs, so that the desktop's
// Recast and the browser's take the same grid and the same triangles: the voxel
// grid from the settings and the input's bounds, and the input split into
// ground (with its walkable triangles marked) and obstacles. Internal to engine/nav.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavInputGeometry.h"

namespace Engine::Detail {

// Recast's area ids: nothing, and walkable ground.
constexpr unsigned char NavNullArea = 0;
constexpr unsigned char NavWalkableArea = 63;
// The polygon flag every walkable polygon gets (queries include it).
constexpr unsigned short NavWalkableFlag = 1;

struct NavBakePlan {
  // The grid, in Recast's terms (cells; lengths in metres).
  float CellSize = 0.0f;
  float CellHeight = 0.0f;
  float WalkableSlopeAngle = 0.0f;
  int WalkableHeight = 0;
  int WalkableClimb = 0;
  int WalkableRadius = 0;
  int MaxEdgeLength = 0;
  float MaxSimplificationError = 0.0f;
  int MinRegionArea = 0;
  int MergeRegionArea = 0;
  int MaxVertsPerPoly = 6;
  float DetailSampleDistance = 0.0f;
  float DetailSampleMaxError = 0.0f;
  Vec3 BoundsMin{0.0f};
  Vec3 BoundsMax{0.0f};
  int Width = 0;
  int Height = 0;

  // Ground is rasterised first (areas per triangle), obstacles after.
  std::vector<int> GroundTriangles;
  std::vector<unsigned char> GroundAreas;
  std::vector<int> ObstacleTriangles;
};

// Nothing when there is nothing to bake (no walkable triangle, or too tall a
// level); the reason is logged for `name`.
std::optional<NavBakePlan> PlanNavBake(const NavInputGeometry& geometry, const NavBuildSettings& settings,
                                       const std::string& name);

// Recast puts a walkable surface on the top of the cell above it, and lifts the
// height detail one more cell; both come back down, so that agents stand on the
// ground rather than a hand's breadth above it. These are the drops.
inline float DetailDrop(const NavBakePlan& plan) { return 2.0f * plan.CellHeight; }
inline float PolygonDrop(const NavBakePlan& plan) { return plan.CellHeight; }

}  // namespace Engine::Detail
