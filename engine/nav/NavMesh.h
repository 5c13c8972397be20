// A baked navigation mesh: Recast turns a level's triangle soup into walkable
// polygons, Detour answers queries on them. Building touches no scene object,
// so it runs on the asset loader's worker; queries are main-thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavBuildSettings.h"
#include "engine/nav/NavInputGeometry.h"

namespace Engine {

namespace Detail {
struct NavCrowd;
class DetourMesh;
}  // namespace Detail

class NavMesh {
 public:
  // Never null. Input with no walkable ground (or that Recast cannot use) gives
  // an empty mesh and a warning naming `name`; nothing can walk on it.
  static std::shared_ptr<NavMesh> Build(const NavInputGeometry& geometry, const NavBuildSettings& settings = {},
                                        const std::string& name = "navigation mesh");
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  bool IsEmpty() const { return _polygonCount == 0; }
  int PolygonCount() const { return _polygonCount; }
  const NavBuildSettings& Settings() const { return _settings; }
  // The walkable polygons' bounds; zero for an empty mesh.
  const Vec3& BoundsMin() const { return _boundsMin; }
  const Vec3& BoundsMax() const { return _boundsMax; }
  // How long the bake took, for the log and the benchmarks.
  double BuildMilliseconds() const { return _buildMilliseconds; }

  // The nearest point on the mesh within `maxDistance` across and twice that up
  // and down; nothing when there is none.
  std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance) const;
  // The straight path (its corners, both ends included) from `from`, snapped onto
  // the mesh, to the point nearest `to` that can be reached from there (`to`
  // itself when it is on the mesh and reachable). Empty when `from` is nowhere
  // near the mesh.
  std::vector<Vec3> CalculatePath(const Vec3& from, const Vec3& to) const;

  // Detour's side of it, for engine/nav and its tests; null when empty.
  const Detail::DetourMesh* Detour() const { return _detour.get(); }

 private:
  friend struct Detail::NavCrowd;
  NavMesh();

  NavBuildSettings _settings;
  std::unique_ptr<Detail::DetourMesh> _detour;  // null when empty
  int _polygonCount = 0;
  std::vector<int> _islands;  // per polygon: which connected part of the mesh it is in
  Vec3 _boundsMin{0.0f};
  Vec3 _boundsMax{0.0f};
  double _buildMilliseconds = 0.0;
};

}  // namespace Engine
