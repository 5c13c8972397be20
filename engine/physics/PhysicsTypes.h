// Registers the physics components with the component registry, so content can
// make them by name: "Rigidbody", "BoxCollider", "SphereCollider",
// "CapsuleCollider", "MeshCollider". Safe to call more than once.
#pragma once

namespace Engine {
void RegisterPhysicsTypes();
}
