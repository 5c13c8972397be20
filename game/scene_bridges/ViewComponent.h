// A scene component that needs the entity of its object: the entity template of
// the object initialises the ones it lists, once, right after binding.
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/World.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Modules::ViewHub {

class ViewComponent : public Engine::SceneComponent {
 public:
  // `parentOnScene` is always true for spawned levels; implementations may ignore it.
  virtual void EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World& world, bool parentOnScene) = 0;

  static void Describe(Engine::FieldList<ViewComponent>&) {}
};

}  // namespace Modules::ViewHub
