// The physics bridge's components: the rigid body that moves an entity's object,
// and the one-frame records of a contact or trigger entry since the last frame.
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Handles.h"

namespace Modules::UPhysics {

struct RigidbodyComponent {
  Engine::ComponentHandle<Engine::Rigidbody> Rigidbody;
};

// The entity's body started touching another body. `Other` is the other object's
// entity, or null when it belongs to none.
struct Collidied {
  Engine::Collision Collision;
  Engine::Ecs::Entity Other;
};

// Another collider entered the entity's trigger volume.
struct Triggered {
  Engine::ComponentHandle<Engine::Collider> Collider;
  Engine::Ecs::Entity Other;
};

}  // namespace Modules::UPhysics
