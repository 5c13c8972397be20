/*
 * Puts a thin public face on WorldState, which holds the bodies, colliders and Bullet objects and
 * does the work. A process-wide list pairs scenes with their worlds; the constructor adds to it
 * and the destructor takes itself out. Setters change the state and then mark or wake what depends
 * on it, while a fixed step runs the four phases in sequence.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/physics/WorldState.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {
// Which world each scene has; components look theirs up when they are enabled.
std::vector<std::pair<const Scene*, PhysicsWorld*>>& Worlds() {
  // Being local to the function, the list is built on first use, whatever the order of static
  // initialisation.
  static std::vector<std::pair<const Scene*, PhysicsWorld*>> worlds;
  return worlds;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene, PhysicsLayers layers)
    : _state(std::make_unique<Detail::WorldState>(*this, scene, std::move(layers))) {
  RM_ASSERT(For(scene) == nullptr, "a scene has one physics world");
  Worlds().emplace_back(&scene, this);
  for (Rigidbody* body : scene.LiveComponents<Rigidbody>()) _state->Add(*body);
  for (Collider* collider : scene.LiveComponents<Collider>()) _state->Add(*collider);
}

// The list entry goes first; _state is destroyed after this body, so For no longer returns this
// world while components are being detached.
PhysicsWorld::~PhysicsWorld() {
  auto& worlds = Worlds();
  worlds.erase(std::remove_if(worlds.begin(), worlds.end(), [&](const auto& w) { return w.second == this; }),
               worlds.end());
}

PhysicsWorld* PhysicsWorld::For(const Scene& scene) {
  for (const auto& [s, world] : Worlds()) {
    if (s == &scene) return world;
  }
  return nullptr;
}

Scene& PhysicsWorld::GetScene() const { return _state->TheScene; }

const PhysicsLayers& PhysicsWorld::Layers() const { return _state->Layers; }

void PhysicsWorld::SetLayers(PhysicsLayers layers) {
  _state->Layers = std::move(layers);
  // Every collider's layer bits may have changed.
  for (auto& c : _state->Colliders) _state->MarkDirty(*c);
}

Vec3 PhysicsWorld::Gravity() const { return _state->Gravity; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
  _state->Gravity = gravity;
  _state->World->setGravity(Detail::ToBt(gravity));
  for (auto& b : _state->Bodies) {
    // Bullet's own setGravity hands the new value only to bodies that are awake, so each entry is
    // gone through here as well.
    _state->ApplySettings(*b);
    // A sleeping body would otherwise keep resting under the old gravity.
    if (b->InWorld && !b->Kinematic) b->Body->activate(true);
  }
}

void PhysicsWorld::FixedStep(float dt) {
  SyncFromScene();
  Step(dt);
  SyncToScene();
  DeliverEvents();
}

void PhysicsWorld::SyncFromScene() { _state->SyncFromScene(); }
void PhysicsWorld::Step(float dt) { _state->Step(dt); }
void PhysicsWorld::SyncToScene() { _state->SyncToScene(); }
void PhysicsWorld::DeliverEvents() { _state->DeliverEvents(); }

size_t PhysicsWorld::BodyCount() const { return _state->Bodies.size(); }
size_t PhysicsWorld::ColliderCount() const { return _state->Colliders.size(); }

size_t PhysicsWorld::AwakeBodyCount() const {
  return static_cast<size_t>(std::count_if(_state->Bodies.begin(), _state->Bodies.end(), [](const auto& b) {
    // InWorld is tested first because an entry may not have a Bullet body yet.
    return b->InWorld && !b->Kinematic && b->Body->isActive();
  }));
}

}  // namespace Engine
