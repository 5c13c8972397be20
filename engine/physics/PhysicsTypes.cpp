/*
 * Ties each physics component class to the name the registry knows it by, all in one function.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

// Content refers to these strings, so a class can be renamed but its string cannot.
void RegisterPhysicsTypes() {
  ComponentRegistry& types = ComponentTypes();
  types.Register<Rigidbody>("Rigidbody");
  types.Register<BoxCollider>("BoxCollider");
  types.Register<SphereCollider>("SphereCollider");
  types.Register<CapsuleCollider>("CapsuleCollider");
  types.Register<MeshCollider>("MeshCollider");
}

}  // namespace Engine
