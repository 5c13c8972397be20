// Gathers a level's bake input from its colliders: every enabled, non-trigger
// static collider (no Rigidbody, nor NavMeshAgent, on its object or above it) on
// an active object.
// Colliders on layer 0, the walkable layer, are ground; those on other layers
// (walls and the like) are obstacles that cut the ground but are never walked on.
#pragma once

#include "engine/nav/NavInputGeometry.h"

namespace Engine {

class SceneObject;
struct ContentTree;
struct ContentObject;

// From live objects: `root` and everything below it, in world space.
NavInputGeometry CollectNavGeometry(const SceneObject& root);

// From a parsed level, without making any scene object, so that it can run on
// the asset loader's worker. The roots are placed as they would be when
// instantiated as scene roots. Only the engine's own collider types are read.
NavInputGeometry CollectNavGeometry(const ContentTree& tree);
NavInputGeometry CollectNavGeometry(const ContentObject& root);

}  // namespace Engine
