// The Recast bake behind NavMesh::Build: rasterise, filter, erode by the agent's
// radius, partition into regions, trace outlines, make polygons with height
// detail, and hand them to Detour as one tile.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavQueries.h"

namespace Engine {

namespace {

// Larger grids would take seconds and hundreds of megabytes; such a level gets
// coarser cells instead.
constexpr double MaxGridCells = 4096.0 * 4096.0;
constexpr unsigned short WalkableFlag = 1;

// Recast's own messages go to our log, so a bake that fails says why.
class BuildContext : public rcContext {
 public:
  explicit BuildContext(std::string name) : rcContext(true), _name(std::move(name)) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    Log::Warning("NavMesh: building " + _name + ": " + std::string(msg, static_cast<size_t>(std::max(len, 0))));
  }

 private:
  std::string _name;
};

template <class T, void (*Free)(T*)>
struct RecastDeleter {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool AllFinite(const NavInputGeometry& g) {
  return std::all_of(g.Vertices.begin(), g.Vertices.end(),
                     [](const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); });
}

bool IndicesInRange(const NavInputGeometry& g) {
  const int n = static_cast<int>(g.Vertices.size());
  return g.Indices.size() % 3 == 0 &&
         std::all_of(g.Indices.begin(), g.Indices.end(), [n](int i) { return i >= 0 && i < n; }) &&
         (g.Walkable.empty() || g.Walkable.size() == g.TriangleCount());
}

// Ground triangles flat enough to stand on, either way up: mesh content is not
// always wound the same way. Obstacle triangles only block.
std::vector<unsigned char> TriangleAreas(const NavInputGeometry& g, float maxSlope) {
  const float minUp = std::cos(maxSlope * Math::Deg2Rad);
  std::vector<unsigned char> areas(g.TriangleCount(), RC_NULL_AREA);
  for (size_t t = 0; t < areas.size(); ++t) {
    if (!g.IsWalkable(t)) continue;
    const Vec3& a = g.Vertices[g.Indices[3 * t]];
    const Vec3 n =
        Math::Normalize(Math::Cross(g.Vertices[g.Indices[3 * t + 1]] - a, g.Vertices[g.Indices[3 * t + 2]] - a));
    if (std::abs(n.y) > minUp) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

}  // namespace

struct NavMeshBuilder {
  static bool Bake(NavMesh& out, const NavInputGeometry& geometry, const std::string& name) {
    const NavBuildSettings& s = out._settings;
    BuildContext ctx(name);

    rcConfig cfg{};
    cfg.cs = s.CellSize;
    cfg.ch = s.CellHeight;
    cfg.walkableSlopeAngle = s.MaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.MaxClimb / cfg.ch));
    cfg.maxVertsPerPoly = 6;
    cfg.maxSimplificationError = s.MaxSimplificationError;
    cfg.detailSampleMaxError = s.DetailSampleMaxError;

    const auto* verts = reinterpret_cast<const float*>(geometry.Vertices.data());
    const int nverts = static_cast<int>(geometry.Vertices.size());
    const int ntris = static_cast<int>(geometry.TriangleCount());
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Whole cells from a round height, so that ground at a round height lies on a
    // cell boundary and comes out exact.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / cfg.ch) * cfg.ch;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    const double cells = static_cast<double>(cfg.width) * cfg.height;
    if (cells > MaxGridCells) {
      cfg.cs *= static_cast<float>(std::sqrt(cells / MaxGridCells));
      rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
      Log::Info("NavMesh: " + name + " is large; baking it with cells of " + std::to_string(cfg.cs) + " m");
    }
    if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > RC_SPAN_MAX_HEIGHT * 0.9f) {
      Log::Warning("NavMesh: " + name + " is too tall to bake (" + std::to_string(cfg.bmax[1] - cfg.bmin[1]) + " m)");
      return false;
    }
    cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.MaxEdgeLength / cfg.cs);
    cfg.minRegionArea = static_cast<int>(s.MinRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.MergeRegionArea / (cfg.cs * cfg.cs));
    cfg.detailSampleDist = s.DetailSampleDistance < 0.9f * cfg.cs ? 0.0f : s.DetailSampleDistance;

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
      return false;
    }
    // Ground first, with low bits of clutter on it made walkable; obstacles after,
    // so that they are never walked on however low they are.
    const std::vector<unsigned char> areas = TriangleAreas(geometry, s.MaxSlope);
    if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a == RC_WALKABLE_AREA; })) return false;
    std::vector<int> groundTris, obstacleTris;
    std::vector<unsigned char> groundAreas;
    for (int t = 0; t < ntris; ++t) {
      auto& into = geometry.IsWalkable(static_cast<size_t>(t)) ? groundTris : obstacleTris;
      into.insert(into.end(), geometry.Indices.begin() + 3 * t, geometry.Indices.begin() + 3 * t + 3);
      if (geometry.IsWalkable(static_cast<size_t>(t))) groundAreas.push_back(areas[static_cast<size_t>(t)]);
    }
    if (!rcRasterizeTriangles(&ctx, verts, nverts, groundTris.data(), groundAreas.data(),
                              static_cast<int>(groundAreas.size()), *solid, cfg.walkableClimb)) {
      return false;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    const std::vector<unsigned char> obstacleAreas(obstacleTris.size() / 3, RC_NULL_AREA);
    // No merge allowance: an obstacle's top never takes the ground's walkable flag.
    if (!obstacleAreas.empty() && !rcRasterizeTriangles(&ctx, verts, nverts, obstacleTris.data(), obstacleAreas.data(),
                                                        static_cast<int>(obstacleAreas.size()), *solid, 0)) {
      return false;
    }
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    solid.reset();
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
      return false;
    }
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return false;
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
      return false;
    }
    if (polys->npolys == 0) return false;
    // Recast puts a walkable surface on the top of the cell above it, and lifts
    // the height detail one more cell; both come back down, so that agents stand
    // on the ground rather than a hand's breadth above it.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= 2.0f * cfg.ch;
    return MakeDetourMesh(out, cfg, *polys, *detail);
  }

  static bool MakeDetourMesh(NavMesh& out, const rcConfig& cfg, rcPolyMesh& polys, const rcPolyMeshDetail& detail) {
    for (int i = 0; i < polys.npolys; ++i) polys.flags[i] = polys.areas[i] == RC_WALKABLE_AREA ? WalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = out._settings.AgentHeight;
    params.walkableRadius = out._settings.AgentRadius;
    params.walkableClimb = out._settings.MaxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.bmin[1] -= cfg.ch;  // the polygons' corners come down one cell (see the detail above)
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;
    dtNavMesh* mesh = dtAllocNavMesh();
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
      if (mesh != nullptr) dtFreeNavMesh(mesh);
      dtFree(data);
      return false;
    }
    out._mesh = mesh;
    out._query = {dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
    if (!out._query || dtStatusFailed(out._query->init(mesh, 2048))) return false;
    out._polygonCount = polys.npolys;
    out._islands = NavQueries::FindIslands(*mesh);

    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < detail.nverts; ++i) {
      const Vec3 v(detail.verts[3 * i], detail.verts[3 * i + 1], detail.verts[3 * i + 2]);
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    out._boundsMin = lo;
    out._boundsMax = hi;
    return true;
  }

  static void Clear(NavMesh& mesh) {
    mesh._query.reset();
    if (mesh._mesh != nullptr) dtFreeNavMesh(mesh._mesh);
    mesh._mesh = nullptr;
    mesh._polygonCount = 0;
    mesh._islands.clear();
    mesh._boundsMin = mesh._boundsMax = Vec3(0.0f);
  }
};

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
  } else if (geometry.IsEmpty() || !NavMeshBuilder::Bake(*mesh, geometry, name)) {
    NavMeshBuilder::Clear(*mesh);
    Log::Warning("NavMesh: " + name + " has no walkable ground; its navigation mesh is empty");
  }
  mesh->_buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return mesh;
}

}  // namespace Engine
