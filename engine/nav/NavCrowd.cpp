#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <limits>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

namespace Engine::Detail {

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

void NavCrowd::Release() { _crowd.reset(); }

void NavCrowd::SetMesh(std::shared_ptr<const NavMesh> mesh) {
  for (NavMeshAgent* agent : Agents) Unplace(*agent);
  Release();  // before the mesh it stands on goes
  Mesh = std::move(mesh);
  Rebuild();
}

// Expects no agent to be placed; places them all on the new crowd.
void NavCrowd::Rebuild() {
  Release();
  if (Mesh == nullptr || Mesh->IsEmpty()) return;
  _crowd = DetourCrowd::Create(*Mesh->_detour, _capacity, _maxRadius);
  if (_crowd == nullptr) {
    Log::Error("NavWorld: could not set up the crowd for the navigation mesh; agents stay off it");
    return;
  }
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

CrowdAgentParams NavCrowd::ParamsOf(const NavMeshAgent& agent) const {
  CrowdAgentParams p;
  p.Radius = std::clamp(agent.Radius(), 0.05f, _maxRadius);
  p.Height = std::max(agent.Height(), 0.1f);
  p.MaxAcceleration = std::max(agent.Acceleration(), 0.0f);
  p.MaxSpeed = std::max(agent.Speed(), 0.0f);
  p.CollisionQueryRange = p.Radius * 6.0f;
  p.PathOptimizationRange = p.Radius * 30.0f;
  p.SeparationWeight = 2.0f;
  // Paths come from full searches and are string-pulled each frame; the
  // per-frame visibility shortcut (a ray cast and a second corner search per
  // agent) would cost more than it smooths. The topology pass runs now and then.
  p.UpdateFlags = CrowdAnticipateTurns | CrowdSeparation | CrowdOptimizeTopology;
  if (agent._avoids) p.UpdateFlags |= CrowdObstacleAvoidance;
  return p;
}

bool NavCrowd::Place(NavMeshAgent& agent) {
  if (_crowd == nullptr) return false;
  if (agent._crowdIndex >= 0) return true;
  const Vec3 feet = Feet(agent, agent.GetTransform().Position());
  agent._lastTried = feet;
  agent._triedOnce = true;
  const NavPoint at = Detour().Nearest(feet, NavQueries::PlacementExtents(Mesh->Settings()));
  if (at.Ref == 0) return false;
  const CrowdAgentParams params = ParamsOf(agent);
  const int index = _crowd->AddAgent(at.Position, params);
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
      _crowd->SetVelocity(index, Math::ClampMagnitude(Flat(body->Velocity()), params.MaxSpeed));
    }
    body->SetIsKinematic(true);
    agent._drivesBody = true;
  }
  Request(agent);
  return true;
}

void NavCrowd::Unplace(NavMeshAgent& agent, bool touchObject) {
  Vec3 velocity(0.0f);
  if (const CrowdAgentState a = AgentOf(agent); a.Active) velocity = a.Velocity;
  if (agent._crowdIndex >= 0 && _crowd != nullptr) _crowd->RemoveAgent(agent._crowdIndex);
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

CrowdAgentState NavCrowd::AgentOf(const NavMeshAgent& agent) const {
  if (_crowd == nullptr || agent._crowdIndex < 0) return {};
  return _crowd->Agent(agent._crowdIndex);
}

bool NavCrowd::IsOnMesh(const NavMeshAgent& agent) const {
  const CrowdAgentState a = AgentOf(agent);
  return a.Active && a.OnMesh;
}

Vec3 NavCrowd::AgentPosition(const NavMeshAgent& agent) const {
  const CrowdAgentState a = AgentOf(agent);
  return a.Active ? a.Position : Feet(agent, agent.GetTransform().Position());
}

void NavCrowd::UpdateParams(NavMeshAgent& agent) {
  agent._paramsChanged = false;
  if (!AgentOf(agent).Active) return;
  _crowd->UpdateParams(agent._crowdIndex, ParamsOf(agent));
}

void NavCrowd::Request(NavMeshAgent& agent) {
  if (!IsOnMesh(agent)) return;
  const int index = agent._crowdIndex;
  const CrowdAgentState a = _crowd->Agent(index);
  const bool pursuing = a.Target == CrowdTarget::Valid || a.Target == CrowdTarget::Requesting ||
                        a.Target == CrowdTarget::WaitingForQueue || a.Target == CrowdTarget::WaitingForPath;
  const bool settled = pursuing || agent._arrived || agent._isStopped;
  bool moved = false;  // the point it heads for is a new one
  // Game code asks every frame; the same ask keeps the path it has.
  if (agent._hasDestination &&
      !(settled && agent._hasTarget && Math::Distance(agent._destination, agent._requested) < SameTarget)) {
    agent._requested = agent._destination;
    // Where it can get to: the nearest point of the part of the mesh it stands on.
    const int island = NavQueries::IslandOf(Detour(), Mesh->_islands, _crowd->AgentPolygon(index));
    const NavPoint target = NavQueries::NearestOnIsland(Detour(), Mesh->_islands, island, agent._destination);
    moved = target.Ref != 0 && !(agent._hasTarget && Math::Distance(target.Position, agent._target) < SameTarget);
    if (moved) {
      agent._previousTarget = agent._target;
      agent._target = target.Position;
      agent._targetPoly = target.Ref;
    }
    agent._hasTarget = target.Ref != 0;
  }
  if (agent._isStopped) {
    _crowd->RequestMoveVelocity(index, Vec3(0.0f));
    return;
  }
  if (!agent._hasDestination || !agent._hasTarget) {
    if (a.Target != CrowdTarget::None) _crowd->ResetMoveTarget(index);
    return;
  }
  if (!moved && (pursuing || agent._arrived)) return;
  agent._arrived = false;
  const Vec3 target = agent._target;
  const NavPolyRef targetPoly = agent._targetPoly;
  if (moved && Math::Distance(agent._previousTarget, target) <= SlideReach &&
      _crowd->SlideTarget(index, targetPoly, target)) {
    return;
  }
  _crowd->RequestMoveTarget(index, targetPoly, target);
}

float NavCrowd::RemainingDistance(const NavMeshAgent& agent) const {
  const CrowdAgentState a = AgentOf(agent);
  if (!a.Active || !agent._hasDestination) return 0.0f;
  if (agent._arrived) return Math::Distance(a.Position, agent._target);
  if (a.Target == CrowdTarget::None || a.Target == CrowdTarget::Failed) return 0.0f;
  if (a.Target == CrowdTarget::Velocity) {
    // Stopped: the crowd dropped the path, so measure the way it will take.
    const NavPoint start{_crowd->AgentPolygon(agent._crowdIndex), a.Position};
    const NavPoint end{agent._targetPoly, agent._target};
    if (start.Ref == 0 || !agent._hasTarget) return std::numeric_limits<float>::infinity();
    return NavQueries::Length(NavQueries::StraightPath(Detour(), start, end));
  }
  const float left = _crowd->RemainingPath(agent._crowdIndex);
  return left < 0.0f ? std::numeric_limits<float>::infinity() : left;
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
      const CrowdAgentState a = AgentOf(*agent);
      const bool avoids =
          a.Active && OnCollisionCourse(a) &&
          !(a.Target == CrowdTarget::Valid && CornerDistance(a) <= std::max(1.0f, 3.0f * agent->Radius()));
      if (avoids != agent->_avoids) {
        agent->_avoids = avoids;
        agent->_paramsChanged = true;
      }
      if (agent->_paramsChanged) UpdateParams(*agent);
    } else if (!agent->_triedOnce || Math::Distance(feet, agent->_lastTried) > MovedElsewhere) {
      Place(*agent);
    }
  }
  _crowd->Update(dt);
  for (NavMeshAgent* agent : Agents) {
    if (agent->_crowdIndex < 0) continue;
    Sync(*agent, dt);
    CheckArrival(*agent);
  }
}

void NavCrowd::Sync(NavMeshAgent& agent, float dt) {
  const CrowdAgentState a = AgentOf(agent);
  if (!a.Active || !a.OnMesh) {
    // The ground went from under it: off the mesh until it is put back.
    Unplace(agent);
    return;
  }
  const Vec3 feet = a.Position;
  Transform& t = agent.GetTransform();
  Quat rotation = t.Rotation();
  const Vec3 heading = Flat(a.Velocity);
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

bool NavCrowd::OnCollisionCourse(const CrowdAgentState& a) const {
  // Avoidance is the dearest part of a crowd update; it is only worth it while
  // another agent is closing in and would meet this one within the look-ahead.
  for (int i = 0; i < a.NeighbourCount; ++i) {
    const CrowdAgentState other = _crowd->Agent(a.Neighbours[i]);
    if (!other.Active) continue;
    const Vec3 apart = Flat(other.Position - a.Position);
    const Vec3 closing = Flat(a.Velocity - other.Velocity);
    const float reach = a.Radius + other.Radius + Math::Magnitude(closing) * AvoidanceLookAhead;
    if (Math::Dot(apart, closing) > 0.0f && Math::SqrMagnitude(apart) < reach * reach) return true;
  }
  return false;
}

float NavCrowd::CornerDistance(const CrowdAgentState& a) {
  // No corners left: Detour drops the end once the agent stands on it.
  if (a.CornerCount == 0) return 0.0f;
  if (!a.LastCornerIsEnd) return std::numeric_limits<float>::infinity();
  float left = Math::Distance(a.Position, a.Corners[0]);
  for (int i = 1; i < a.CornerCount; ++i) left += Math::Distance(a.Corners[i - 1], a.Corners[i]);
  return left;
}

void NavCrowd::CheckArrival(NavMeshAgent& agent) {
  if (!agent._hasDestination || agent._isStopped || agent._arrived) return;
  const CrowdAgentState a = AgentOf(agent);
  if (!a.Active || a.Target != CrowdTarget::Valid) return;
  if (CornerDistance(a) <= std::max(agent.StoppingDistance(), 0.01f)) {
    _crowd->ResetMoveTarget(agent._crowdIndex);
    agent._arrived = true;
  }
}

}  // namespace Engine::Detail
