// The desktop's Detour: queries on a baked mesh and the crowd, over the
// Recast/Detour libraries.
#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <limits>

#include "engine/nav/NavDetourDesktop.h"

namespace Engine::Detail {

// Nearest and FindPath hand NavPolyRef storage to Detour by pointer where it expects dtPolyRef.
// With a Detour built for 64-bit references it would write past that storage, so such a build
// stops here.
static_assert(sizeof(dtPolyRef) == sizeof(NavPolyRef), "polygon references are 32-bit numbers");

namespace {

// Both limits cut a result short instead of failing the call: a corridor of 300 polygons comes
// back as its first 256.
constexpr int MaxPathPolys = 256;
constexpr int MaxCorners = 256;
constexpr int QueryNodes = 2048;

const float* Ptr(const Vec3& v) { return &v.x; }
float* Ptr(Vec3& v) { return &v.x; }
Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

// Collects every polygon a box query visits.
class Collect : public dtPolyQuery {
 public:
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    Refs.insert(Refs.end(), refs, refs + count);
  }
  std::vector<NavPolyRef> Refs;
};

// Pulls a polygon corridor tight into its corner points. No corridor or a failed call gives an
// empty list, which RemainingPath reads as no path.
std::vector<Vec3> Corners(const dtNavMeshQuery& query, const Vec3& start, const Vec3& end, const dtPolyRef* corridor,
                          int corridorCount) {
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

}  // namespace

DetourMesh::DetourMesh(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
DetourMesh::~DetourMesh() = default;

std::vector<std::pair<int, int>> DetourMesh::Links() const {
  std::vector<std::pair<int, int>> links;
  const dtNavMesh& mesh = *_impl->Mesh;
  const dtMeshTile* tile = mesh.getTile(0);
  if (tile == nullptr || tile->header == nullptr) return links;
  for (int i = 0; i < tile->header->polyCount; ++i) {
    // Each polygon keeps its links as a chain inside the tile, from firstLink through next to
    // DT_NULL_LINK. A shared edge is met from both sides, so neighbours 2 and 5 give (2, 5) and
    // (5, 2).
    for (unsigned int k = tile->polys[i].firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
      links.emplace_back(i, static_cast<int>(mesh.decodePolyIdPoly(tile->links[k].ref)));
    }
  }
  return links;
}

int DetourMesh::PolyIndex(NavPolyRef ref) const {
  // 0 has to be caught before decoding, as it would decode to index 0, which is a real polygon.
  return ref == 0 ? -1 : static_cast<int>(_impl->Mesh->decodePolyIdPoly(ref));
}

NavPoint DetourMesh::Nearest(const Vec3& point, const Vec3& halfExtents) const {
  NavPoint out;
  // Finding nothing inside the box is a success to Detour, with the reference set to 0. Callers
  // therefore have to test Ref and not rely on Position.
  if (dtStatusFailed(
          _impl->Query->findNearestPoly(Ptr(point), Ptr(halfExtents), &_impl->Filter, &out.Ref, Ptr(out.Position)))) {
    out.Ref = 0;
  }
  return out;
}

std::vector<NavPolyRef> DetourMesh::Polygons(const Vec3& center, const Vec3& halfExtents) const {
  Collect collect;
  _impl->Query->queryPolygons(Ptr(center), Ptr(halfExtents), &_impl->Filter, &collect);
  return std::move(collect.Refs);
}

bool DetourMesh::ClosestPointOnPoly(NavPolyRef ref, const Vec3& point, Vec3& closest) const {
  return !dtStatusFailed(_impl->Query->closestPointOnPoly(ref, Ptr(point), Ptr(closest), nullptr));
}

std::vector<NavPolyRef> DetourMesh::FindPath(const NavPoint& start, const NavPoint& end) const {
  std::vector<NavPolyRef> polys(MaxPathPolys);
  int count = 0;
  // An end that cannot be reached is no failure: the corridor then stops at the polygon nearest to
  // it, so its last entry differs from end.Ref.
  if (dtStatusFailed(_impl->Query->findPath(start.Ref, end.Ref, Ptr(start.Position), Ptr(end.Position), &_impl->Filter,
                                            polys.data(), &count, MaxPathPolys))) {
    count = 0;
  }
  polys.resize(static_cast<size_t>(count));
  return polys;
}

std::vector<Vec3> DetourMesh::StraightPath(const Vec3& start, const Vec3& end,
                                           const std::vector<NavPolyRef>& corridor) const {
  return Corners(*_impl->Query, start, end, corridor.data(), static_cast<int>(corridor.size()));
}

struct DetourCrowd::Impl {
  Impl() = default;
  ~Impl() {
    if (Crowd != nullptr) dtFreeCrowd(Crowd);
    if (Query != nullptr) dtFreeNavMeshQuery(Query);
  }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  dtCrowd* Crowd = nullptr;
  dtNavMeshQuery* Query = nullptr;
  // SlideTarget uses this filter while the crowd searches with its own filter 0; a change to the
  // costs or flags of one has to be made in the other too.
  dtQueryFilter Filter;
};

DetourCrowd::DetourCrowd(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
DetourCrowd::~DetourCrowd() = default;

// Both native objects keep a pointer to the mesh, so the DetourMesh has to outlive the crowd.
// Whatever was allocated before a failure is freed with impl.
std::unique_ptr<DetourCrowd> DetourCrowd::Create(const DetourMesh& mesh, int capacity, float maxAgentRadius) {
  auto impl = std::make_unique<Impl>();
  impl->Crowd = dtAllocCrowd();
  impl->Query = dtAllocNavMeshQuery();
  if (impl->Crowd == nullptr || !impl->Crowd->init(capacity, maxAgentRadius, mesh.Native().Mesh) ||
      impl->Query == nullptr || dtStatusFailed(impl->Query->init(mesh.Native().Mesh, QueryNodes))) {
    return nullptr;
  }
  // Fewer velocity samples than Detour's default: plenty for a handful of
  // runners, and it keeps a frame's crowd update cheap.
  dtObstacleAvoidanceParams avoidance = *impl->Crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  // Five directions on two rings and one sample at the centre make 5 * 2 + 1 = 11 candidate
  // velocities, tried in one pass. They go back into slot 0, the one Native picks for every agent.
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  impl->Crowd->setObstacleAvoidanceParams(0, &avoidance);
  return std::unique_ptr<DetourCrowd>(new DetourCrowd(std::move(impl)));
}

namespace {

dtCrowdAgentParams Native(const CrowdAgentParams& p) {
  dtCrowdAgentParams out{};
  out.radius = p.Radius;
  out.height = p.Height;
  out.maxAcceleration = p.MaxAcceleration;
  out.maxSpeed = p.MaxSpeed;
  out.collisionQueryRange = p.CollisionQueryRange;
  out.pathOptimizationRange = p.PathOptimizationRange;
  out.separationWeight = p.SeparationWeight;
  // Copied bit for bit, so CrowdUpdateFlags has to keep Detour's own values.
  out.updateFlags = p.UpdateFlags;
  out.obstacleAvoidanceType = 0;
  out.queryFilterType = 0;
  return out;
}

CrowdTarget TargetOf(unsigned char state) {
  switch (state) {
    case DT_CROWDAGENT_TARGET_FAILED:
      return CrowdTarget::Failed;
    case DT_CROWDAGENT_TARGET_VALID:
      return CrowdTarget::Valid;
    case DT_CROWDAGENT_TARGET_REQUESTING:
      return CrowdTarget::Requesting;
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      return CrowdTarget::WaitingForQueue;
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      return CrowdTarget::WaitingForPath;
    case DT_CROWDAGENT_TARGET_VELOCITY:
      return CrowdTarget::Velocity;
    default:
      return CrowdTarget::None;
  }
}

}  // namespace

// An index of 0 or more only says that a slot was free; with no polygon near the position the
// agent is added as invalid, which Agent reports as OnMesh false.
int DetourCrowd::AddAgent(const Vec3& position, const CrowdAgentParams& params) {
  const dtCrowdAgentParams p = Native(params);
  return _impl->Crowd->addAgent(Ptr(position), &p);
}

void DetourCrowd::RemoveAgent(int index) { _impl->Crowd->removeAgent(index); }

void DetourCrowd::UpdateParams(int index, const CrowdAgentParams& params) {
  const dtCrowdAgentParams p = Native(params);
  _impl->Crowd->updateAgentParameters(index, &p);
}

void DetourCrowd::RequestMoveTarget(int index, NavPolyRef ref, const Vec3& position) {
  _impl->Crowd->requestMoveTarget(index, ref, Ptr(position));
}

void DetourCrowd::RequestMoveVelocity(int index, const Vec3& velocity) {
  _impl->Crowd->requestMoveVelocity(index, Ptr(velocity));
}

void DetourCrowd::ResetMoveTarget(int index) { _impl->Crowd->resetMoveTarget(index); }

void DetourCrowd::SetVelocity(int index, const Vec3& velocity) {
  dtVcopy(_impl->Crowd->getEditableAgent(index)->vel, Ptr(velocity));
}

bool DetourCrowd::SlideTarget(int index, NavPolyRef ref, const Vec3& position) {
  dtCrowdAgent* a = _impl->Crowd->getEditableAgent(index);
  if (a == nullptr || a->targetState != DT_CROWDAGENT_TARGET_VALID || a->partial) return false;
  // This already moves the corridor's end, so after a false return from here on the caller needs a
  // new target request.
  if (!a->corridor.moveTargetPosition(Ptr(position), _impl->Query, &_impl->Filter) ||
      a->corridor.getLastPoly() != ref) {
    return false;
  }
  const float* end = a->corridor.getTarget();
  // Only x and z are compared, as the corridor's end has a height of its own. An end stopped by a
  // wall at x = 4.9 on the way to 5.0 is 0.1 off and fails.
  if (Math::Distance(Vec3(end[0], 0.0f, end[2]), Vec3(position.x, 0.0f, position.z)) >= 0.01f) return false;
  // The crowd replans from targetRef and targetPos, so they have to follow the corridor, or the
  // next replan would head for the old end.
  a->targetRef = ref;
  dtVcopy(a->targetPos, end);
  return true;
}

void DetourCrowd::Update(float dt) { _impl->Crowd->update(dt, nullptr); }

CrowdAgentState DetourCrowd::Agent(int index) const {
  CrowdAgentState out;
  const dtCrowdAgent* a = _impl->Crowd->getAgent(index);
  if (a == nullptr || !a->active) return out;
  out.Active = true;
  out.OnMesh = a->state != DT_CROWDAGENT_STATE_INVALID;
  out.Target = TargetOf(a->targetState);
  out.Position = V(a->npos);
  out.Velocity = V(a->vel);
  out.Radius = a->params.radius;
  out.CornerCount = std::min(a->ncorners, CrowdAgentState::MaxCorners);
  for (int i = 0; i < out.CornerCount; ++i) out.Corners[i] = V(&a->cornerVerts[3 * i]);
  out.LastCornerIsEnd = a->ncorners > 0 && (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  out.NeighbourCount = std::min(a->nneis, CrowdAgentState::MaxNeighbours);
  for (int i = 0; i < out.NeighbourCount; ++i) out.Neighbours[i] = a->neis[i].idx;
  return out;
}

NavPolyRef DetourCrowd::AgentPolygon(int index) const {
  const dtCrowdAgent* a = _impl->Crowd->getAgent(index);
  return a != nullptr && a->active ? a->corridor.getFirstPoly() : 0;
}

float DetourCrowd::RemainingPath(int index) const {
  const dtCrowdAgent* a = _impl->Crowd->getAgent(index);
  if (a == nullptr || !a->active) return -1.0f;
  // The agent's cornerVerts hold just the next few corners, so the whole corridor is pulled tight
  // anew. A partial path is measured to where it ends, not to the destination asked for.
  const std::vector<Vec3> path =
      Corners(*_impl->Query, V(a->npos), V(a->corridor.getTarget()), a->corridor.getPath(), a->corridor.getPathCount());
  if (path.empty()) return -1.0f;
  float length = 0.0f;
  // Corners (0, 0, 0), (3, 0, 4) and (3, 0, 10) give 5 + 6 = 11; a single corner gives 0, which
  // stays distinct from the -1 for no path.
  for (size_t i = 1; i < path.size(); ++i) length += Math::Distance(path[i - 1], path[i]);
  return length;
}

}  // namespace Engine::Detail
