/*
 * Keeps a list of the live worlds so that a scene can be matched to its own, and passes mesh and
 * agent work on to the crowd each world owns. A new world enters the list first and then takes in
 * the scene's waiting agents. Lookup compares scene addresses one by one.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {
// The worlds alive now; main thread only, like the scenes they belong to.
std::vector<NavWorld*>& Worlds() {
  static std::vector<NavWorld*> worlds;
  return worlds;
}
}  // namespace

NavWorld::NavWorld(Scene& scene) : _crowd(std::make_unique<Detail::NavCrowd>(*this, scene)) {
  // Checked before this world is listed; afterwards the lookup would find this very world.
  RM_ASSERT(For(scene) == nullptr, "a scene has one navigation world");
  Worlds().push_back(this);
  for (NavMeshAgent* agent : scene.LiveComponents<NavMeshAgent>()) {
    // An agent that already has a world is skipped, so it cannot join twice.
    if (agent->_world == nullptr) _crowd->Join(*agent);
  }
}

NavWorld::~NavWorld() {
  _crowd.reset();
  Worlds().erase(std::remove(Worlds().begin(), Worlds().end(), this), Worlds().end());
}

NavWorld* NavWorld::For(const Scene& scene) {
  for (NavWorld* world : Worlds()) {
    if (&world->GetScene() == &scene) return world;
  }
  return nullptr;
}

Scene& NavWorld::GetScene() const { return _crowd->TheScene; }

void NavWorld::SetMesh(std::shared_ptr<const NavMesh> mesh) { _crowd->SetMesh(std::move(mesh)); }

const std::shared_ptr<const NavMesh>& NavWorld::Mesh() const { return _crowd->Mesh; }

void NavWorld::Update(float dt) { _crowd->Update(dt); }

int NavWorld::AgentCount() const { return static_cast<int>(_crowd->Agents.size()); }

int NavWorld::AgentsOnMesh() const {
  return static_cast<int>(std::count_if(_crowd->Agents.begin(), _crowd->Agents.end(),
                                        [this](const NavMeshAgent* a) { return _crowd->IsOnMesh(*a); }));
}

}  // namespace Engine
