// The entity template base: binds a new entity to this object, lets the derived
// template add its components, initialises the listed view components and then
// removes itself from the object.
#pragma once

#include <vector>

#include "engine/ecs/Entity.h"
#include "engine/ecs/World.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"
#include "game/scene_bridges/ViewComponent.h"

namespace Modules::ViewHub {

class IUViewElement {
 public:
  virtual ~IUViewElement() = default;
  // Spawns a fresh copy of the template's object on `entity`.
  virtual void Allocate(Engine::Ecs::Entity entity, Engine::Ecs::World& world) = 0;
};

class ViewElement : public Engine::SceneComponent, public IUViewElement {
 public:
  // Binds, initialises the listed view components in order, then drops the template.
  void Spawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world);
  void Allocate(Engine::Ecs::Entity entity, Engine::Ecs::World& world) override;

  static void Describe(Engine::FieldList<ViewElement>& f);

  // The view components to initialise, in order; set in the editor.
  std::vector<Engine::ComponentHandle<ViewComponent>> _components;

  // The base binding; every derived template overrides it and calls it first.
  virtual void OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world);
};

}  // namespace Modules::ViewHub
