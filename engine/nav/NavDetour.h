// The Detour side of engine/nav: a baked mesh with its queries, and a crowd of
// agents on it, in our own types. Two builds implement it: the desktop one over
// the Recast/Detour libraries (NavDetour.cpp, NavMeshBuilder.cpp) and the
// browser one over recast-navigation's WebAssembly (web/). Everything above it
// (NavMesh, NavWorld, NavMeshAgent) is the same code on both. Internal to engine/nav.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavInputGeometry.h"

namespace Engine {

// A polygon of a mesh; 0 is none.
using NavPolyRef = uint32_t;

struct NavPoint {
  NavPolyRef Ref = 0;  // 0: none found
  Vec3 Position{0.0f};
};

namespace Detail {

class DetourMesh {
 public:
  // Recast's bake of `geometry` (already checked for broken input) into one
  // Detour tile. Null when nothing walkable comes out; Recast's complaints are
  // logged as warnings naming `name`.
  static std::unique_ptr<DetourMesh> Bake(const NavInputGeometry& geometry, const NavBuildSettings& settings,
                                          const std::string& name);
  ~DetourMesh();
  DetourMesh(const DetourMesh&) = delete;
  DetourMesh& operator=(const DetourMesh&) = delete;

  int PolygonCount() const { return _polygonCount; }
  // The bounds of the height detail, which is where agents stand.
  const Vec3& BoundsMin() const { return _boundsMin; }
  const Vec3& BoundsMax() const { return _boundsMax; }

  // Pairs of polygon indices joined by a link (each way round).
  std::vector<std::pair<int, int>> Links() const;
  // The index within the tile of a polygon; -1 for none.
  int PolyIndex(NavPolyRef ref) const;

  NavPoint Nearest(const Vec3& point, const Vec3& halfExtents) const;
  // Every polygon whose bounds overlap the box.
  std::vector<NavPolyRef> Polygons(const Vec3& center, const Vec3& halfExtents) const;
  bool ClosestPointOnPoly(NavPolyRef ref, const Vec3& point, Vec3& closest) const;
  // The polygon corridor from start to end, or to the polygon nearest end it reaches.
  std::vector<NavPolyRef> FindPath(const NavPoint& start, const NavPoint& end) const;
  // The corners along a corridor, both ends included.
  std::vector<Vec3> StraightPath(const Vec3& start, const Vec3& end, const std::vector<NavPolyRef>& corridor) const;

  struct Impl;
  Impl& Native() const { return *_impl; }

 private:
  explicit DetourMesh(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
  int _polygonCount = 0;
  Vec3 _boundsMin{0.0f};
  Vec3 _boundsMax{0.0f};
};

// Detour's crowd agent flags and target states, by their own values.
enum CrowdUpdateFlags : uint8_t {
  CrowdAnticipateTurns = 1,
  CrowdObstacleAvoidance = 2,
  CrowdSeparation = 4,
  CrowdOptimizeVisibility = 8,
  CrowdOptimizeTopology = 16,
};

enum class CrowdTarget : uint8_t { None, Failed, Valid, Requesting, WaitingForQueue, WaitingForPath, Velocity };

struct CrowdAgentParams {
  float Radius = 0.0f;
  float Height = 0.0f;
  float MaxAcceleration = 0.0f;
  float MaxSpeed = 0.0f;
  float CollisionQueryRange = 0.0f;
  float PathOptimizationRange = 0.0f;
  float SeparationWeight = 0.0f;
  uint8_t UpdateFlags = 0;
};

// What the crowd knows of one agent after its last update.
struct CrowdAgentState {
  static constexpr int MaxCorners = 4;
  static constexpr int MaxNeighbours = 6;

  bool Active = false;
  bool OnMesh = false;  // Detour keeps it on a polygon (not invalid)
  CrowdTarget Target = CrowdTarget::None;
  Vec3 Position{0.0f};
  Vec3 Velocity{0.0f};
  float Radius = 0.0f;
  // The next corners of its path; the last is the path's end when LastCornerIsEnd.
  int CornerCount = 0;
  Vec3 Corners[MaxCorners];
  bool LastCornerIsEnd = false;
  int NeighbourCount = 0;
  int Neighbours[MaxNeighbours] = {};
};

class DetourCrowd {
 public:
  // Null when Detour cannot set one up on `mesh`.
  static std::unique_ptr<DetourCrowd> Create(const DetourMesh& mesh, int capacity, float maxAgentRadius);
  ~DetourCrowd();
  DetourCrowd(const DetourCrowd&) = delete;
  DetourCrowd& operator=(const DetourCrowd&) = delete;

  // The agent's index, or -1 when the crowd is full.
  int AddAgent(const Vec3& position, const CrowdAgentParams& params);
  void RemoveAgent(int index);
  void UpdateParams(int index, const CrowdAgentParams& params);
  void RequestMoveTarget(int index, NavPolyRef ref, const Vec3& position);
  void RequestMoveVelocity(int index, const Vec3& velocity);
  void ResetMoveTarget(int index);
  void SetVelocity(int index, const Vec3& velocity);
  // Moves the end of the agent's current full path to `position` on `ref`
  // without a new search; false when that cannot be done (ask for a new target).
  bool SlideTarget(int index, NavPolyRef ref, const Vec3& position);
  void Update(float dt);

  CrowdAgentState Agent(int index) const;
  // The polygon the agent stands on; 0 when it is not in the crowd.
  NavPolyRef AgentPolygon(int index) const;
  // The length of what is left of the agent's current path; negative when it has none.
  float RemainingPath(int index) const;

  struct Impl;

 private:
  explicit DetourCrowd(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> _impl;
};

}  // namespace Detail
}  // namespace Engine
