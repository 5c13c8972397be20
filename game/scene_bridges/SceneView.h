// The two-way binding between an entity and its scene object: SceneView on the
// entity (which owns the object), EntityRef on the object, and the lookup from a
// hit object back to its entity.
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "engine/scene/Transform.h"

namespace Engine {
class SceneObject;
}

namespace Modules::ViewHub {

// The scene object an entity is bound to. Recycling the value destroys the object,
// so destroying the entity throws its object (and everything below it) away.
struct SceneView {
  Engine::ObjectHandle SceneObject;
  Engine::Transform* Transform = nullptr;

  static void Reset(SceneView& view);
};

// Sits on a bound scene object and names its entity, so scene callbacks can reach it.
class EntityRef : public Engine::SceneComponent {
 public:
  Engine::Ecs::Entity Entity;

  static void Describe(Engine::FieldList<EntityRef>&) {}
};

// The entity bound to `object`, or to its nearest ancestor that is bound; the null
// entity when none is (or `object` is null).
Engine::Ecs::Entity FindEntity(const Engine::SceneObject* object);
Engine::Ecs::Entity FindEntity(const Engine::Transform* transform);

}  // namespace Modules::ViewHub
