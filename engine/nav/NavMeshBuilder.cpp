// The desktop's Recast bake behind NavMesh::Build: rasterise, filter, erode by
// the agent's radius, partition into regions, trace outlines, make polygons with
// height detail, and hand them to Detour as one tile. The browser's bake
// (web/nav.js) takes the same steps with the same numbers.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavBakePlan.h"
#include "engine/nav/NavDetourDesktop.h"

namespace Engine::Detail {

namespace {

// Recast's own messages go to our log, so a bake that fails says why.
class BuildContext : public rcContext {
 public:
  // The base constructor's `true` switches on both logging and timers; the timers are then turned
  // off again, as nothing here reads them.
  explicit BuildContext(std::string name) : rcContext(true), _name(std::move(name)) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_PROGRESS) return;
    // A negative length is raised to 0 first, because -1 cast to size_t would ask for an enormous
    // string.
    Log::Warning("NavMesh: building " + _name + ": " + std::string(msg, static_cast<size_t>(std::max(len, 0))));
  }

 private:
  std::string _name;
};

// Ties each Recast object to its own free function, so every early return in the bake releases
// what was allocated up to then.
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

}  // namespace

// The plan's area ids go to Recast untranslated, so a mismatch would silently turn ground into
// something else.
static_assert(NavWalkableArea == RC_WALKABLE_AREA && NavNullArea == RC_NULL_AREA, "our area ids are Recast's");

// Runs the Recast stages in a fixed order, each one reading what the stage before it produced,
// then packs the result for Detour. False from any stage means there is no usable mesh, and `out`
// is to be thrown away, as DetourMesh::Bake does.
struct NavMeshBuilder {
  static bool Bake(DetourMesh::Impl& out, const NavInputGeometry& geometry, const NavBuildSettings& s,
                   const std::string& name) {
    BuildContext ctx(name);

    const std::optional<NavBakePlan> plan = PlanNavBake(geometry, s, name);
    if (!plan) return false;
    const NavBakePlan& p = *plan;
    rcConfig cfg{};
    cfg.cs = p.CellSize;
    cfg.ch = p.CellHeight;
    cfg.walkableSlopeAngle = p.WalkableSlopeAngle;
    cfg.walkableHeight = p.WalkableHeight;
    cfg.walkableClimb = p.WalkableClimb;
    cfg.walkableRadius = p.WalkableRadius;
    cfg.maxEdgeLen = p.MaxEdgeLength;
    cfg.maxSimplificationError = p.MaxSimplificationError;
    cfg.minRegionArea = p.MinRegionArea;
    cfg.mergeRegionArea = p.MergeRegionArea;
    cfg.maxVertsPerPoly = p.MaxVertsPerPoly;
    cfg.detailSampleDist = p.DetailSampleDistance;
    cfg.detailSampleMaxError = p.DetailSampleMaxError;
    cfg.width = p.Width;
    cfg.height = p.Height;
    rcVcopy(cfg.bmin, &p.BoundsMin.x);
    rcVcopy(cfg.bmax, &p.BoundsMax.x);
    // Recast steps through the vertices three floats at a time, so Vec3 must be exactly three
    // packed floats: vertex 1 has to start at float 3. Padding in Vec3 would scramble the
    // geometry.
    const auto* verts = reinterpret_cast<const float*>(geometry.Vertices.data());
    const int nverts = static_cast<int>(geometry.Vertices.size());

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
      return false;
    }
    // Ground first, with low bits of clutter on it made walkable; obstacles after,
    // so that they are never walked on however low they are.
    if (!rcRasterizeTriangles(&ctx, verts, nverts, p.GroundTriangles.data(), p.GroundAreas.data(),
                              static_cast<int>(p.GroundAreas.size()), *solid, cfg.walkableClimb)) {
      return false;
    }
    // A span too steep to walk becomes walkable when its top is within the climb of the walkable
    // span below it. With a climb of 2 cells and ground at 10, a top at 12 is accepted and one at
    // 13 is not.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    const std::vector<unsigned char> obstacleAreas(p.ObstacleTriangles.size() / 3, RC_NULL_AREA);
    // No merge allowance: an obstacle's top never takes the ground's walkable flag.
    if (!obstacleAreas.empty() &&
        !rcRasterizeTriangles(&ctx, verts, nverts, p.ObstacleTriangles.data(), obstacleAreas.data(),
                              static_cast<int>(obstacleAreas.size()), *solid, 0)) {
      return false;
    }
    // These two filters need the obstacles already in place, because they look at neighbouring
    // spans and at the headroom above. With a walkable height of 10 cells, ground at 4 under an
    // obstacle starting at 12 has 8 cells free and stops being walkable.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    // The compact field keeps its own copy of the open space, so the solid one can be freed before
    // the later stages allocate.
    solid.reset();
    // Erosion comes before the regions are built, so that polygon edges already keep the agent's
    // radius from walls and an agent's centre may follow them.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // rcBuildRegions grows its regions from this distance field and fails without it. Its 0
    // argument is the border size, which a single tile with no neighbours does not need.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
      return false;
    }
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return false;
    // The detail mesh samples its heights from the compact field, so `chf` has to live until this
    // stage is done.
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
      return false;
    }
    // Nothing walkable survived the filters and the erosion. The false travels up as a null mesh,
    // and NavMesh::Build then warns that there is no walkable ground.
    if (polys->npolys == 0) return false;
    // Detail vertices are x, y, z triples in world units, so the y of vertex 2 is element 7. They
    // are lowered one by one here, whereas the polygon corners are whole cell counts and come down
    // through their origin in MakeDetourMesh.
    for (int i = 0; i < detail->nverts; ++i) detail->verts[3 * i + 1] -= DetailDrop(p);
    return MakeDetourMesh(out, s, p, *polys, *detail);
  }

  static bool MakeDetourMesh(DetourMesh::Impl& out, const NavBuildSettings& s, const NavBakePlan& p, rcPolyMesh& polys,
                             const rcPolyMeshDetail& detail) {
    // Detour's query filters admit a polygon by its flags, so one left at 0 is never matched by a
    // query.
    for (int i = 0; i < polys.npolys; ++i) polys.flags[i] = polys.areas[i] == RC_WALKABLE_AREA ? NavWalkableFlag : 0;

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
    // Detour takes these three in world units, so they come from the settings and not from the
    // plan's cell counts. At a cell height of 0.2, ten cells of walkable height correspond to 2.0
    // here.
    params.walkableHeight = s.AgentHeight;
    params.walkableRadius = s.AgentRadius;
    params.walkableClimb = s.MaxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    // A corner's height is bmin[1] plus its cell count times the cell height, so shifting the
    // origin moves every corner. With 0.2 cells, a corner at count 5 over an origin of 1.0 stands
    // at 2.0; lowering the origin to 0.8 puts it at 1.8.
    params.bmin[1] -= PolygonDrop(p);  // the polygons' corners come down one cell (see DetailDrop)
    params.bmax[1] -= PolygonDrop(p);
    params.cs = p.CellSize;
    params.ch = p.CellHeight;
    // The tree lets box searches, such as the one for the nearest polygon, skip most of the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return false;
    dtNavMesh* mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands `data` to the mesh once init succeeds, and it is then freed with the
    // tile. Until that point it belongs to this function, so the failure branch frees it.
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
      if (mesh != nullptr) dtFreeNavMesh(mesh);
      dtFree(data);
      return false;
    }
    out.Mesh = mesh;
    out.Query = dtAllocNavMeshQuery();
    // 2048 caps the nodes one search may use; a path search that runs out of them ends with a
    // partial path. A failure here leaves Mesh already set in `out`.
    if (out.Query == nullptr || dtStatusFailed(out.Query->init(mesh, 2048))) return false;
    out.PolygonCount = polys.npolys;

    // The bounds come from the lowered detail vertices, because the box in `polys` spans the whole
    // baked grid, unwalkable parts included. Starting from the opposite extremes makes the first
    // vertex set both corners.
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int i = 0; i < detail.nverts; ++i) {
      const Vec3 v(detail.verts[3 * i], detail.verts[3 * i + 1], detail.verts[3 * i + 2]);
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
    out.BoundsMin = lo;
    out.BoundsMax = hi;
    return true;
  }
};

std::unique_ptr<DetourMesh> DetourMesh::Bake(const NavInputGeometry& geometry, const NavBuildSettings& settings,
                                             const std::string& name) {
  auto impl = std::make_unique<Impl>();
  if (!NavMeshBuilder::Bake(*impl, geometry, settings, name)) return nullptr;
  std::unique_ptr<DetourMesh> mesh(new DetourMesh(std::move(impl)));
  // `impl` was moved into the mesh and is null by now, so the results are read through `_impl`.
  mesh->_polygonCount = mesh->_impl->PolygonCount;
  mesh->_boundsMin = mesh->_impl->BoundsMin;
  mesh->_boundsMax = mesh->_impl->BoundsMax;
  return mesh;
}

}  // namespace Engine::Detail
