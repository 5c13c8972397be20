#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Detail {

static_assert(sizeof(dtPolyRef) == sizeof(uint32_t), "agents keep polygon references as 32-bit numbers");

namespace {

// An object further than this from where the crowd left it was moved by other
// code (a teleport, a physics push); the agent is put back on the mesh there.
constexpr float MovedElsewhere = 0.01f;
// Destinations closer than this to the current one keep the current path.
constexpr float SameTarget = 1e-3f;
// A destination that moved less than this slides the path's end along the mesh
// instead of searching again (chasing a moving target).
constexpr float SlideReach = 1.5f;
// Below this the agent counts as standing, and keeps its heading.
constexpr float TurnSpeed = 0.1f;
constexpr float FacingCosine = 0.99996f;
// Seconds ahead that agents steer round each other.
constexpr float AvoidanceLookAhead = 1.0f;
constexpr int QueryNodes = 2048;

Vec3 V(const float* p) { return {p[0], p[1], p[2]}; }
Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

Vec3 Feet(const NavMeshAgent& agent, const Vec3& objectPosition) {
  return objectPosition - Vec3(0.0f, agent.BaseOffset(), 0.0f);
}

}  // namespace

NavCrowd::NavCrowd(NavWorld& owner, Scene& scene) : Owner(owner), TheScene(scene) {}

NavCrowd::~NavCrowd() {
  for (NavMeshAgent* agent : Agents) {
    Unplace(*agent);
    agent->_world = nullptr;
  }
  Agents.clear();
  Release();
}

void NavCrowd::Release() {
  if (_crowd != nullptr) dtFreeCrowd(_crowd);
  _crowd = nullptr;
  _query.reset();
}

void NavCrowd::SetMesh(std::shared_ptr<const NavMesh> mesh) {
  for (NavMeshAgent* agent : Agents) Unplace(*agent);
  Mesh = std::move(mesh);
  Rebuild();
}

// Expects no agent to be placed; places them all on the new crowd.
void NavCrowd::Rebuild() {
  Release();
  if (Mesh == nullptr || Mesh->IsEmpty()) return;
  _crowd = dtAllocCrowd();
  _query = {dtAllocNavMeshQuery(), dtFreeNavMeshQuery};
  if (_crowd == nullptr || !_crowd->init(_capacity, _maxRadius, Mesh->_mesh) || _query == nullptr ||
      dtStatusFailed(_query->init(Mesh->_mesh, QueryNodes))) {
    Log::Error("NavWorld: could not set up the crowd for the navigation mesh; agents stay off it");
    Release();
    return;
  }
  // Fewer velocity samples than Detour's default: plenty for a handful of
  // runners, and it keeps a frame's crowd update cheap.
  dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  _crowd->setObstacleAvoidanceParams(0, &avoidance);
  for (NavMeshAgent* agent : Agents) {
    agent->_triedOnce = false;
    Place(*agent);
  }
}

void NavCrowd::Join(NavMeshAgent& agent) {
  RM_ASSERT(std::find(Agents.begin(), Agents.end(), &agent) == Agents.end(), "an agent joins its world once");
  Agents.push_back(&agent);
  agent._world = &Owner;
  agent._triedOnce = false;
  Place(agent);
}

void NavCrowd::Leave(NavMeshAgent& agent, bool touchObject) {
  Unplace(agent, touchObject);
  Agents.erase(std::remove(Agents.begin(), Agents.end(), &agent), Agents.end());
  agent._world = nullptr;
}

dtCrowdAgentParams NavCrowd::ParamsOf(const NavMeshAgent& agent) const {
  dtCrowdAgentParams p{};
  p.radius = std::clamp(agent.Radius(), 0.05f, _maxRadius);
  p.height = std::max(agent.Height(), 0.1f);
  p.maxAcceleration = std::max(agent.Acceleration(), 0.0f);
  p.maxSpeed = std::max(agent.Speed(), 0.0f);
  p.collisionQueryRange = p.radius * 6.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  // Paths come from full searches and are string-pulled each frame; the
  // per-frame visibility shortcut (a ray cast and a second corner search per
  // agent) would cost more than it smooths. The topology pass runs now and then.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
  if (agent._avoids) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = const_cast<NavMeshAgent*>(&agent);
  return p;
}

bool NavCrowd::Place(NavMeshAgent& agent) {
  if (_crowd == nullptr) return false;
  if (agent._crowdIndex >= 0) return true;
  const Vec3 feet = Feet(agent, agent.GetTransform().Position());
  agent._lastTried = feet;
  agent._triedOnce = true;
  const NavPoint at = NavQueries::Nearest(*_query, _filter, feet, NavQueries::PlacementExtents(Mesh->Settings()));
  if (at.Ref == 0) return false;
  const dtCrowdAgentParams params = ParamsOf(agent);
  const int index = _crowd->addAgent(NavQueries::Ptr(at.Position), &params);
  if (index < 0) {
    // The crowd is full: make one twice the size and put everyone on it.
    for (NavMeshAgent* other : Agents) Unplace(*other);
    _capacity *= 2;
    Rebuild();
    return agent._crowdIndex >= 0;
  }
  agent._crowdIndex = index;
  agent._placedAt = at.Position;
  agent._paramsChanged = false;
  agent._avoids = false;
  // It may have been moved off the spot it had reached, or onto another part of the mesh.
  agent._arrived = false;
  agent._hasTarget = false;
  agent.GetTransform().SetPosition(at.Position + Vec3(0.0f, agent.BaseOffset(), 0.0f));
  if (auto* body = agent.GetComponent<Rigidbody>(); body != nullptr && !body->IsDestroyRequested()) {
    agent._bodyWasKinematic = body->IsKinematic();
    if (!body->IsKinematic()) {
      // Carry on at the speed physics had it moving, along the ground.
      const Vec3 v = Math::ClampMagnitude(Flat(body->Velocity()), params.maxSpeed);
      dtVcopy(_crowd->getEditableAgent(index)->vel, NavQueries::Ptr(v));
    }
    body->SetIsKinematic(true);
    agent._drivesBody = true;
  }
  Request(agent);
  return true;
}

void NavCrowd::Unplace(NavMeshAgent& agent, bool touchObject) {
  Vec3 velocity(0.0f);
  if (const dtCrowdAgent* a = AgentOf(agent)) velocity = V(a->vel);
  if (agent._crowdIndex >= 0 && _crowd != nullptr) _crowd->removeAgent(agent._crowdIndex);
  agent._crowdIndex = -1;
  if (agent._drivesBody && touchObject) {
    if (auto* body = agent.GetComponent<Rigidbody>(); body != nullptr && !body->IsDestroyRequested()) {
      body->SetIsKinematic(agent._bodyWasKinematic);
      // Physics carries on at the agent's speed: a runner that leaves the ground
      // keeps going, and one put back on the mesh picks that speed up again.
      if (!agent._bodyWasKinematic) body->SetVelocity(velocity);
    }
  }
  agent._drivesBody = false;
}

const dtCrowdAgent* NavCrowd::AgentOf(const NavMeshAgent& agent) const {
  if (_crowd == nullptr || agent._crowdIndex < 0) return nullptr;
  const dtCrowdAgent* a = _crowd->getAgent(agent._crowdIndex);
  return a != nullptr && a->active ? a : nullptr;
}

bool NavCrowd::IsOnMesh(const NavMeshAgent& agent) const {
  const dtCrowdAgent* a = AgentOf(agent);
  return a != nullptr && a->state != DT_CROWDAGENT_STATE_INVALID;
}

Vec3 NavCrowd::AgentPosition(const NavMeshAgent& agent) const {
  const dtCrowdAgent* a = AgentOf(agent);
  return a != nullptr ? V(a->npos) : Feet(agent, agent.GetTransform().Position());
}

void NavCrowd::UpdateParams(NavMeshAgent& agent) {
  agent._paramsChanged = false;
  if (AgentOf(agent) == nullptr) return;
  const dtCrowdAgentParams params = ParamsOf(agent);
  _crowd->updateAgentParameters(agent._crowdIndex, &params);
}

void NavCrowd::Request(NavMeshAgent& agent) {
  if (!IsOnMesh(agent)) return;
  const int index = agent._crowdIndex;
  dtCrowdAgent* a = _crowd->getEditableAgent(index);
  const bool pursuing = a->targetState == DT_CROWDAGENT_TARGET_VALID ||
                        a->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                        a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                        a->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
  const bool settled = pursuing || agent._arrived || agent._isStopped;
  bool moved = false;  // the point it heads for is a new one
  // Game code asks every frame; the same ask keeps the path it has.
  if (agent._hasDestination &&
      !(settled && agent._hasTarget && Math::Distance(agent._destination, agent._requested) < SameTarget)) {
    agent._requested = agent._destination;
    // Where it can get to: the nearest point of the part of the mesh it stands on.
    const int island = NavQueries::IslandOf(*Mesh->_mesh, Mesh->_islands, a->corridor.getFirstPoly());
    const NavPoint target = NavQueries::NearestOnIsland(*_query, _filter, *Mesh->_mesh, Mesh->_islands, island,
                                                        agent._destination, Mesh->BoundsMin(), Mesh->BoundsMax());
    moved = target.Ref != 0 && !(agent._hasTarget && Math::Distance(target.Position, agent._target) < SameTarget);
    if (moved) {
      agent._previousTarget = agent._target;
      agent._target = target.Position;
      agent._targetPoly = target.Ref;
    }
    agent._hasTarget = target.Ref != 0;
  }
  if (agent._isStopped) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    _crowd->requestMoveVelocity(index, zero);
    return;
  }
  if (!agent._hasDestination || !agent._hasTarget) {
    if (a->targetState != DT_CROWDAGENT_TARGET_NONE) _crowd->resetMoveTarget(index);
    return;
  }
  if (!moved && (pursuing || agent._arrived)) return;
  agent._arrived = false;
  const Vec3 target = agent._target;
  const dtPolyRef targetPoly = agent._targetPoly;
  if (moved && a->targetState == DT_CROWDAGENT_TARGET_VALID && !a->partial &&
      Math::Distance(agent._previousTarget, target) <= SlideReach &&
      a->corridor.moveTargetPosition(NavQueries::Ptr(target), _query.get(), &_filter) &&
      a->corridor.getLastPoly() == targetPoly &&
      Math::Distance(Flat(V(a->corridor.getTarget())), Flat(target)) < SameTarget * 10.0f) {
    a->targetRef = targetPoly;
    dtVcopy(a->targetPos, a->corridor.getTarget());
    return;
  }
  _crowd->requestMoveTarget(index, targetPoly, NavQueries::Ptr(target));
}

float NavCrowd::RemainingDistance(const NavMeshAgent& agent) const {
  const dtCrowdAgent* a = AgentOf(agent);
  if (a == nullptr || !agent._hasDestination) return 0.0f;
  if (agent._arrived) return Math::Distance(V(a->npos), agent._target);
  if (a->targetState == DT_CROWDAGENT_TARGET_NONE || a->targetState == DT_CROWDAGENT_TARGET_FAILED) return 0.0f;
  if (a->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
    // Stopped: the crowd dropped the path, so measure the way it will take.
    const NavPoint start{a->corridor.getFirstPoly(), V(a->npos)};
    const NavPoint end{agent._targetPoly, agent._target};
    if (start.Ref == 0 || !agent._hasTarget) return std::numeric_limits<float>::infinity();
    return NavQueries::Length(NavQueries::StraightPath(*_query, _filter, start, end));
  }
  const std::vector<Vec3> path = NavQueries::StraightPath(*_query, V(a->npos), V(a->corridor.getTarget()),
                                                          a->corridor.getPath(), a->corridor.getPathCount());
  return path.empty() ? std::numeric_limits<float>::infinity() : NavQueries::Length(path);
}

void NavCrowd::Update(float dt) {
  if (_crowd == nullptr || !(dt > 0.0f)) return;
  for (NavMeshAgent* agent : Agents) {
    const Vec3 feet = Feet(*agent, agent->GetTransform().Position());
    if (agent->_crowdIndex >= 0) {
      if (Math::Distance(feet, agent->_placedAt) > MovedElsewhere) {
        Unplace(*agent);
        Place(*agent);
        continue;
      }
      // Avoidance is for other agents: the mesh's border already keeps it clear of
      // walls, and avoiding the border too would keep it short of a destination
      // by a wall. Close to the end it walks straight in.
      const dtCrowdAgent* a = AgentOf(*agent);
      const bool avoids = a != nullptr && OnCollisionCourse(*a) &&
                          !(a->targetState == DT_CROWDAGENT_TARGET_VALID &&
                            CornerDistance(*a) <= std::max(1.0f, 3.0f * agent->Radius()));
      if (avoids != agent->_avoids) {
        agent->_avoids = avoids;
        agent->_paramsChanged = true;
      }
      if (agent->_paramsChanged) UpdateParams(*agent);
    } else if (!agent->_triedOnce || Math::Distance(feet, agent->_lastTried) > MovedElsewhere) {
      Place(*agent);
    }
  }
  _crowd->update(dt, nullptr);
  for (NavMeshAgent* agent : Agents) {
    if (agent->_crowdIndex < 0) continue;
    Sync(*agent, dt);
    CheckArrival(*agent);
  }
}

void NavCrowd::Sync(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* a = AgentOf(agent);
  if (a == nullptr || a->state == DT_CROWDAGENT_STATE_INVALID) {
    // The ground went from under it: off the mesh until it is put back.
    Unplace(agent);
    return;
  }
  const Vec3 feet = V(a->npos);
  Transform& t = agent.GetTransform();
  Quat rotation = t.Rotation();
  const Vec3 heading = Flat(V(a->vel));
  const float speed = Math::Magnitude(heading);
  // Already facing its way (within about half a degree) is the common case.
  const bool turns = agent.UpdateRotation() && speed > TurnSpeed &&
                     Math::Dot(rotation * Math::Forward, heading) < speed * FacingCosine;
  if (turns) rotation = Math::RotateTowards(rotation, Math::LookRotation(heading), agent.AngularSpeed() * dt);
  if (feet != agent._placedAt || turns) {
    t.SetPositionAndRotation(feet + Vec3(0.0f, agent.BaseOffset(), 0.0f), rotation);
  }
  agent._placedAt = feet;
}

bool NavCrowd::OnCollisionCourse(const dtCrowdAgent& a) const {
  // Avoidance is the dearest part of a crowd update; it is only worth it while
  // another agent is closing in and would meet this one within the look-ahead.
  for (int i = 0; i < a.nneis; ++i) {
    const dtCrowdAgent* other = _crowd->getAgent(a.neis[i].idx);
    if (other == nullptr || !other->active) continue;
    const Vec3 apart = Flat(V(other->npos) - V(a.npos));
    const Vec3 closing = Flat(V(a.vel) - V(other->vel));
    const float reach = a.params.radius + other->params.radius + Math::Magnitude(closing) * AvoidanceLookAhead;
    if (Math::Dot(apart, closing) > 0.0f && Math::SqrMagnitude(apart) < reach * reach) return true;
  }
  return false;
}

float NavCrowd::CornerDistance(const dtCrowdAgent& a) {
  // No corners left: Detour drops the end once the agent stands on it.
  if (a.ncorners == 0) return 0.0f;
  if ((a.cornerFlags[a.ncorners - 1] & DT_STRAIGHTPATH_END) == 0) return std::numeric_limits<float>::infinity();
  float left = Math::Distance(V(a.npos), V(a.cornerVerts));
  for (int i = 1; i < a.ncorners; ++i) left += Math::Distance(V(&a.cornerVerts[3 * (i - 1)]), V(&a.cornerVerts[3 * i]));
  return left;
}

void NavCrowd::CheckArrival(NavMeshAgent& agent) {
  if (!agent._hasDestination || agent._isStopped || agent._arrived) return;
  const dtCrowdAgent* a = AgentOf(agent);
  if (a == nullptr || a->targetState != DT_CROWDAGENT_TARGET_VALID) return;
  if (CornerDistance(*a) <= std::max(agent.StoppingDistance(), 0.01f)) {
    _crowd->resetMoveTarget(agent._crowdIndex);
    agent._arrived = true;
  }
}

}  // namespace Engine::Detail
