// View components of the physics bridge: hand an object's rigid body to its entity,
// and turn the engine's contact-begin and trigger-enter callbacks into components.
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "game/scene_bridges/ViewComponent.h"

namespace Modules::UPhysics {

class RigidbodyRef final : public ViewHub::ViewComponent {
 public:
  void EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World& world, bool parentOnScene) override;
  static void Describe(Engine::FieldList<RigidbodyRef>& f);

  Engine::ComponentHandle<Engine::Rigidbody> _rb;
};

// Records the latest contact since the last frame as Collidied on its entity.
class CollisionListener final : public ViewHub::ViewComponent {
 public:
  Engine::Ecs::Entity Entity;

  void EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World& world, bool parentOnScene) override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  static void Describe(Engine::FieldList<CollisionListener>& f);
};

// Records the latest collider that entered the trigger as Triggered on its entity.
class TriggerListener final : public ViewHub::ViewComponent {
 public:
  Engine::Ecs::Entity Entity;

  void EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World& world, bool parentOnScene) override;
  void OnTriggerEnter(Engine::Collider& other) override;
  static void Describe(Engine::FieldList<TriggerListener>& f);
};

}  // namespace Modules::UPhysics
