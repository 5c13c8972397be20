// The browser's Detour: the same seam as the desktop's NavDetour.cpp and
// NavMeshBuilder.cpp, over recast-navigation's WebAssembly module, reached
// through the functions of web/nav.js. The bake follows the same plan as the
// desktop's (NavBakePlan), so both build the same mesh from the same level.
#include <emscripten/threading.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavBakePlan.h"
#include "engine/nav/NavDetour.h"

extern "C" {
// Meshes and crowds cross this boundary as integer ids, and the code below takes an id of 0 as
// failure. Most results are written into buffers the caller provides; the bake log and the link
// list instead come back as blocks that the caller must release with free.
int rm_nav_ready();
int rm_nav_bake(const float* verts, int nverts, const int* ground, int nground, const unsigned char* areas,
                const int* obstacles, int nobstacles, const double* config, double* out, char** log);
void rm_nav_free_mesh(int id);
int* rm_nav_links(int id, int* count);
uint32_t rm_nav_nearest(int id, const float* point, const float* extents, float* out);
int rm_nav_polygons(int id, const float* center, const float* extents, uint32_t* refs, int max);
int rm_nav_closest(int id, uint32_t ref, const float* point, float* out);
int rm_nav_find_path(int id, uint32_t startRef, uint32_t endRef, const float* start, const float* end, uint32_t* refs,
                     int max);
int rm_nav_straight_path(int id, const float* start, const float* end, const uint32_t* refs, int nrefs, float* out,
                         int max);
int rm_nav_create_crowd(int meshId, int capacity, float maxRadius, const float* avoidance);
void rm_nav_free_crowd(int id);
int rm_nav_add_agent(int id, const float* position, const float* params);
void rm_nav_remove_agent(int id, int index);
void rm_nav_update_agent(int id, int index, const float* params);
void rm_nav_request_target(int id, int index, uint32_t ref, const float* position);
void rm_nav_request_velocity(int id, int index, const float* velocity);
void rm_nav_reset_target(int id, int index);
void rm_nav_set_velocity(int id, int index, const float* velocity);
void rm_nav_update(int id, float dt);
void rm_nav_agent(int id, int index, double* out);
}

namespace Engine::Detail {

namespace {

// Longest corridor, in polygons, that FindPath can return; it sizes the buffer and is also the
// limit passed to the module.
constexpr int MaxPathPolys = 256;
constexpr int MaxCorners = 256;

// Lets a vector cross as three floats in a row, which relies on x, y and z lying next to each
// other in memory.
const float* Ptr(const Vec3& v) { return &v.x; }
float* Ptr(Vec3& v) { return &v.x; }

}  // namespace

// Owns the module's mesh: the destructor frees the id, so copying is forbidden, or two owners
// would free the same mesh.
struct DetourMesh::Impl {
  explicit Impl(int id, uint32_t polyMask) : Id(id), PolyMask(polyMask) {}
  ~Impl() { rm_nav_free_mesh(Id); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  int Id;
  uint32_t PolyMask;  // the bits of a polygon reference that number it within the tile
};

DetourMesh::DetourMesh(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defaulted here and not in the header because unique_ptr needs the complete Impl to delete it.
DetourMesh::~DetourMesh() = default;

// Plans the bake in C++, sends it over as flat arrays and builds the mesh object from the numbers
// that come back. Returns null off the main thread, without the module, when planning yields no
// plan, or when the bake answers with id 0.
std::unique_ptr<DetourMesh> DetourMesh::Bake(const NavInputGeometry& geometry, const NavBuildSettings& settings,
                                             const std::string& name) {
  // The module lives in the page's own JavaScript; a worker thread cannot reach it.
  if (!emscripten_is_main_runtime_thread()) {
    Log::Error("NavMesh: cannot build " + name + " off the main thread in the browser; bake it there");
    return nullptr;
  }
  if (rm_nav_ready() == 0) {
    Log::Error("NavMesh: cannot build " + name + ": the navigation module (recast-navigation) is not loaded");
    return nullptr;
  }
  const std::optional<NavBakePlan> plan = PlanNavBake(geometry, settings, name);
  if (!plan) return nullptr;
  const NavBakePlan& p = *plan;
  // The values have no names on the way across, only positions, so this order must stay in step
  // with the code that reads them. Whole numbers travel as doubles, which hold every 32-bit
  // integer exactly.
  const double config[26] = {p.CellSize,
                             p.CellHeight,
                             p.WalkableSlopeAngle,
                             static_cast<double>(p.WalkableHeight),
                             static_cast<double>(p.WalkableClimb),
                             static_cast<double>(p.WalkableRadius),
                             static_cast<double>(p.MaxEdgeLength),
                             p.MaxSimplificationError,
                             static_cast<double>(p.MinRegionArea),
                             static_cast<double>(p.MergeRegionArea),
                             static_cast<double>(p.MaxVertsPerPoly),
                             p.DetailSampleDistance,
                             p.DetailSampleMaxError,
                             p.BoundsMin.x,
                             p.BoundsMin.y,
                             p.BoundsMin.z,
                             p.BoundsMax.x,
                             p.BoundsMax.y,
                             p.BoundsMax.z,
                             static_cast<double>(p.Width),
                             static_cast<double>(p.Height),
                             settings.AgentHeight,
                             settings.AgentRadius,
                             settings.MaxClimb,
                             DetailDrop(p),
                             PolygonDrop(p)};
  // Filled by the bake: 0 is the polygon count, 1 to 3 the lower bounds, 4 to 6 the upper bounds
  // and 7 the polygon mask.
  double out[8] = {};
  char* log = nullptr;
  // The ground count is the number of area bytes, while the obstacle count is a third of the
  // indices: 36 indices make 12 triangles.
  const int id =
      rm_nav_bake(&geometry.Vertices.data()->x, static_cast<int>(geometry.Vertices.size()), p.GroundTriangles.data(),
                  static_cast<int>(p.GroundAreas.size()), p.GroundAreas.data(), p.ObstacleTriangles.data(),
                  static_cast<int>(p.ObstacleTriangles.size() / 3), config, out, &log);
  // Comes before the id is checked, so a bake that failed still gets its messages logged.
  if (log != nullptr) {
    // Recast's own complaints, one a line, as the desktop logs them.
    std::string text(log);
    std::free(log);
    size_t start = 0;
    while (start < text.size()) {
      // Without a further newline, find gives npos and min cuts it to the text's length. For
      // "a\nb" the first pass logs "a" and moves start to 2, the second logs "b" and moves it to
      // 4, which ends the loop. A newline at the very end adds no empty line.
      const size_t end = std::min(text.find('\n', start), text.size());
      Log::Warning("NavMesh: building " + name + ": " + text.substr(start, end - start));
      start = end + 1;
    }
  }
  if (id == 0) return nullptr;
  // From here on Impl owns the id, so dropping the mesh also frees it in the module.
  std::unique_ptr<DetourMesh> mesh(new DetourMesh(std::make_unique<Impl>(id, static_cast<uint32_t>(out[7]))));
  mesh->_polygonCount = static_cast<int>(out[0]);
  mesh->_boundsMin = Vec3(static_cast<float>(out[1]), static_cast<float>(out[2]), static_cast<float>(out[3]));
  mesh->_boundsMax = Vec3(static_cast<float>(out[4]), static_cast<float>(out[5]), static_cast<float>(out[6]));
  return mesh;
}

// The module returns one flat block with two polygon indices per link, so link i sits at 2i and 2i
// + 1. The pairs are copied out before the block is freed.
std::vector<std::pair<int, int>> DetourMesh::Links() const {
  int count = 0;
  int* pairs = rm_nav_links(_impl->Id, &count);
  std::vector<std::pair<int, int>> links;
  links.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) links.emplace_back(pairs[2 * i], pairs[2 * i + 1]);
  std::free(pairs);
  return links;
}

// Keeps only the bits that number the polygon: with a mask of 0xFF, reference 0x1203 gives index
// 3. Reference 0 means no polygon and must be caught first, since masking it would give 0, a valid
// index.
int DetourMesh::PolyIndex(NavPolyRef ref) const { return ref == 0 ? -1 : static_cast<int>(ref & _impl->PolyMask); }

// The box reaches halfExtents to each side of the point. Callers read a Ref of 0 as nothing found.
NavPoint DetourMesh::Nearest(const Vec3& point, const Vec3& halfExtents) const {
  NavPoint out;
  out.Ref = rm_nav_nearest(_impl->Id, Ptr(point), Ptr(halfExtents), Ptr(out.Position));
  return out;
}

std::vector<NavPolyRef> DetourMesh::Polygons(const Vec3& center, const Vec3& halfExtents) const {
  // One slot per polygon leaves room for the whole mesh, which the last and widest search of
  // NearestOnIsland needs. The minimum of one keeps the buffer from being empty; the resize then
  // cuts it to the number found.
  std::vector<NavPolyRef> refs(static_cast<size_t>(std::max(_polygonCount, 1)));
  refs.resize(static_cast<size_t>(
      rm_nav_polygons(_impl->Id, Ptr(center), Ptr(halfExtents), refs.data(), static_cast<int>(refs.size()))));
  return refs;
}

bool DetourMesh::ClosestPointOnPoly(NavPolyRef ref, const Vec3& point, Vec3& closest) const {
  return rm_nav_closest(_impl->Id, ref, Ptr(point), Ptr(closest)) != 0;
}

// The corridor runs from the start polygon towards the end and may stop short of it. A caller that
// cares must compare the last reference with end.Ref, as NavQueries::StraightPath does.
std::vector<NavPolyRef> DetourMesh::FindPath(const NavPoint& start, const NavPoint& end) const {
  std::vector<NavPolyRef> refs(MaxPathPolys);
  refs.resize(static_cast<size_t>(rm_nav_find_path(_impl->Id, start.Ref, end.Ref, Ptr(start.Position),
                                                   Ptr(end.Position), refs.data(), MaxPathPolys)));
  return refs;
}

// Turns a corridor of polygons into the corner points of a path through it, at most MaxCorners of
// them. An empty corridor gives an empty path without calling the module.
std::vector<Vec3> DetourMesh::StraightPath(const Vec3& start, const Vec3& end,
                                           const std::vector<NavPolyRef>& corridor) const {
  if (corridor.empty()) return {};
  std::vector<Vec3> corners(MaxCorners);
  corners.resize(
      static_cast<size_t>(rm_nav_straight_path(_impl->Id, Ptr(start), Ptr(end), corridor.data(),
                                               static_cast<int>(corridor.size()), Ptr(corners[0]), MaxCorners)));
  return corners;
}

// Owns the module's crowd in the same way as the mesh's Impl owns its mesh. It also keeps the mesh
// at hand because AgentPolygon and RemainingPath put their questions to the mesh, not to the
// crowd.
struct DetourCrowd::Impl {
  Impl(int id, const DetourMesh& mesh) : Id(id), Mesh(mesh) {}
  ~Impl() { rm_nav_free_crowd(Id); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  int Id;
  const DetourMesh& Mesh;  // outlives the crowd (NavCrowd drops the crowd first)
};

DetourCrowd::DetourCrowd(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
DetourCrowd::~DetourCrowd() = default;

std::unique_ptr<DetourCrowd> DetourCrowd::Create(const DetourMesh& mesh, int capacity, float maxAgentRadius) {
  // The same avoidance sampling as the desktop's (see NavDetour.cpp).
  const float avoidance[4] = {0.5f, 5.0f, 2.0f, 1.0f};
  const int id = rm_nav_create_crowd(mesh.Native().Id, capacity, maxAgentRadius, avoidance);
  // Checked before an Impl exists, so the destructor never gets to free id 0.
  if (id == 0) return nullptr;
  return std::unique_ptr<DetourCrowd>(new DetourCrowd(std::make_unique<Impl>(id, mesh)));
}

namespace {

// Agent settings as a flat array, shared by AddAgent and UpdateParams so that both send the same
// order. The flags go as a float too, which is exact for whole numbers up to 16,777,216.
struct PackedParams {
  float Values[8];
  explicit PackedParams(const CrowdAgentParams& p)
      : Values{p.Radius,
               p.Height,
               p.MaxAcceleration,
               p.MaxSpeed,
               p.CollisionQueryRange,
               p.PathOptimizationRange,
               p.SeparationWeight,
               static_cast<float>(p.UpdateFlags)} {}
};

// The agent as nav.js packs it (see RungmarkNav.agentState), with its target.
struct PackedAgent {
  // Layout: 0 active, 1 on mesh, 2 target state, 3 to 5 position, 6 to 8 velocity, 9 radius, 10
  // corner count, 11 to 22 corners, 23 last corner is the end, 24 neighbour count, 25 to 30
  // neighbours, 31 target polygon, 32 to 34 target position. Doubles matter for slot 31: a float
  // would round large 32-bit references to a different polygon.
  double V[35] = {};
  Vec3 At(int i) const {
    return {static_cast<float>(V[i]), static_cast<float>(V[i + 1]), static_cast<float>(V[i + 2])};
  }
};

PackedAgent Read(int id, int index) {
  // Starts zeroed, so slots the module leaves alone read as zero, and a zero in slot 0 means
  // inactive.
  PackedAgent a;
  rm_nav_agent(id, index, a.V);
  return a;
}

}  // namespace

// The number returned identifies the agent in the other calls that take an index.
int DetourCrowd::AddAgent(const Vec3& position, const CrowdAgentParams& params) {
  const PackedParams p(params);
  return rm_nav_add_agent(_impl->Id, Ptr(position), p.Values);
}

void DetourCrowd::RemoveAgent(int index) { rm_nav_remove_agent(_impl->Id, index); }

// Sends the full set of settings each time, not just those that changed.
void DetourCrowd::UpdateParams(int index, const CrowdAgentParams& params) {
  const PackedParams p(params);
  rm_nav_update_agent(_impl->Id, index, p.Values);
}

void DetourCrowd::RequestMoveTarget(int index, NavPolyRef ref, const Vec3& position) {
  rm_nav_request_target(_impl->Id, index, ref, Ptr(position));
}

void DetourCrowd::RequestMoveVelocity(int index, const Vec3& velocity) {
  rm_nav_request_velocity(_impl->Id, index, Ptr(velocity));
}

void DetourCrowd::ResetMoveTarget(int index) { rm_nav_reset_target(_impl->Id, index); }

void DetourCrowd::SetVelocity(int index, const Vec3& velocity) { rm_nav_set_velocity(_impl->Id, index, Ptr(velocity)); }

// The module does not reach into an agent's corridor, so a moved destination
// is always a new path request here.
bool DetourCrowd::SlideTarget(int, NavPolyRef, const Vec3&) { return false; }

void DetourCrowd::Update(float dt) { rm_nav_update(_impl->Id, dt); }

CrowdAgentState DetourCrowd::Agent(int index) const {
  const PackedAgent a = Read(_impl->Id, index);
  CrowdAgentState out;
  // An inactive agent yields the default state, and its other slots are not read.
  if (a.V[0] == 0.0) return out;
  out.Active = true;
  out.OnMesh = a.V[1] != 0.0;
  out.Target = static_cast<CrowdTarget>(static_cast<int>(a.V[2]));  // Detour's own order
  out.Position = a.At(3);
  out.Velocity = a.At(6);
  out.Radius = static_cast<float>(a.V[9]);
  // The count is capped at what the state's fixed array holds, so a larger one cannot write past
  // its end.
  out.CornerCount = std::min(static_cast<int>(a.V[10]), CrowdAgentState::MaxCorners);
  // Each corner takes three slots: corner 2 starts at 11 + 6 = 17.
  for (int i = 0; i < out.CornerCount; ++i) out.Corners[i] = a.At(11 + 3 * i);
  out.LastCornerIsEnd = a.V[23] != 0.0;
  out.NeighbourCount = std::min(static_cast<int>(a.V[24]), CrowdAgentState::MaxNeighbours);
  for (int i = 0; i < out.NeighbourCount; ++i) out.Neighbours[i] = static_cast<int>(a.V[25 + i]);
  return out;
}

// The packed state carries no current polygon, so it is looked up from the agent's position. The
// box is as wide as the agent but at least 0.1 to each side, so a radius of 0.04 still searches
// 0.1; up and down it reaches 0.5. Returns 0 for an inactive agent.
NavPolyRef DetourCrowd::AgentPolygon(int index) const {
  const CrowdAgentState a = Agent(index);
  if (!a.Active) return 0;
  // The agent stands on the mesh's surface: the polygon under it.
  return _impl->Mesh.Nearest(a.Position, Vec3(std::max(a.Radius, 0.1f), 0.5f, std::max(a.Radius, 0.1f))).Ref;
}

// Measures the way left by finding a fresh path from the agent to its target, since the packed
// state holds only a few corners ahead. Returns -1 when the agent is inactive, when either end has
// no polygon, or when no path comes back, so callers must test for a negative value before using
// the length. Each call costs a path search and reads the agent twice, the second time inside
// AgentPolygon.
float DetourCrowd::RemainingPath(int index) const {
  const PackedAgent packed = Read(_impl->Id, index);
  if (packed.V[0] == 0.0) return -1.0f;
  const Vec3 position = packed.At(3);
  const NavPoint start{AgentPolygon(index), position};
  const NavPoint end{static_cast<NavPolyRef>(packed.V[31]), packed.At(32)};
  if (start.Ref == 0 || end.Ref == 0) return -1.0f;
  const std::vector<NavPolyRef> corridor = _impl->Mesh.FindPath(start, end);
  if (corridor.empty()) return -1.0f;
  const std::vector<Vec3> path = _impl->Mesh.StraightPath(position, end.Position, corridor);
  if (path.empty()) return -1.0f;
  // Adds up the straight pieces between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. A
  // single corner gives 0, which differs from the -1 of no path.
  float length = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) length += Math::Distance(path[i - 1], path[i]);
  return length;
}

}  // namespace Engine::Detail
