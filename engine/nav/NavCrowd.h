// What a NavWorld holds: the mesh, the crowd on it and the enabled
// agents, with the placing, path requests and per-frame sync between agents and
// their objects. Internal to engine/nav.
#pragma once

#include <memory>
#include <vector>

#include "engine/nav/NavDetour.h"
#include "engine/nav/NavMesh.h"

namespace Engine {

class Scene;
class NavWorld;
class NavMeshAgent;

namespace Detail {

struct NavCrowd {
  NavCrowd(NavWorld& owner, Scene& scene);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  void SetMesh(std::shared_ptr<const NavMesh> mesh);
  void Join(NavMeshAgent& agent);
  // `touchObject` false when the agent's object may already be gone (its destructor).
  void Leave(NavMeshAgent& agent, bool touchObject = true);
  void Update(float dt);

  // Puts the agent on the mesh at its object's position; false when too far off.
  bool Place(NavMeshAgent& agent);
  void Unplace(NavMeshAgent& agent, bool touchObject = true);
  // Hands the crowd the agent's destination, stop or parameters.
  void Request(NavMeshAgent& agent);
  void UpdateParams(NavMeshAgent& agent);

  // Its state in the crowd; not Active when it is not in it.
  CrowdAgentState AgentOf(const NavMeshAgent& agent) const;
  bool IsOnMesh(const NavMeshAgent& agent) const;
  float RemainingDistance(const NavMeshAgent& agent) const;
  Vec3 AgentPosition(const NavMeshAgent& agent) const;

  NavWorld& Owner;
  Scene& TheScene;
  std::shared_ptr<const NavMesh> Mesh;
  std::vector<NavMeshAgent*> Agents;  // enabled ones, in joining order

 private:
  void Rebuild();
  void Release();
  void Sync(NavMeshAgent& agent, float dt);
  void CheckArrival(NavMeshAgent& agent);
  // What is left of the way through the agent's corners, when they end at its
  // destination; infinity when the end is further on.
  static float CornerDistance(const CrowdAgentState& a);
  bool OnCollisionCourse(const CrowdAgentState& a) const;
  CrowdAgentParams ParamsOf(const NavMeshAgent& agent) const;
  const DetourMesh& Detour() const { return *Mesh->_detour; }

  std::unique_ptr<DetourCrowd> _crowd;  // null without a usable mesh
  int _capacity = 32;
  float _maxRadius = 1.0f;
};

}  // namespace Detail
}  // namespace Engine
