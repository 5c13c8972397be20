// The navigation of one scene: the current navigation mesh and the crowd of
// agents walking on it. The main loop calls Update(dt) once per frame, after the
// per-frame callbacks (where game code sets destinations) and before the next
// fixed steps, so that kinematic bodies the agents move are in place for physics.
//
// Agents join by themselves while enabled. Changing the mesh puts every agent
// back on the new one at its object's current position.
#pragma once

#include <memory>

#include "engine/nav/NavMesh.h"

namespace Engine {

class Scene;
class NavMeshAgent;
namespace Detail {
struct NavCrowd;
}

class NavWorld {
 public:
  // One world per scene. Enabled agents already in the scene join it.
  explicit NavWorld(Scene& scene);
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  // The world of `scene`; null when it has none.
  static NavWorld* For(const Scene& scene);

  Scene& GetScene() const;
  // Null or an empty mesh leaves every agent off the mesh.
  void SetMesh(std::shared_ptr<const NavMesh> mesh);
  const std::shared_ptr<const NavMesh>& Mesh() const;

  // Moves every agent on the mesh by `dt` seconds and writes their objects' poses.
  void Update(float dt);

  // Enabled agents, and those of them on the mesh.
  int AgentCount() const;
  int AgentsOnMesh() const;

 private:
  friend class NavMeshAgent;
  std::unique_ptr<Detail::NavCrowd> _crowd;
};

}  // namespace Engine
