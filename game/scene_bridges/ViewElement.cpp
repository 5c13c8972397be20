#include "game/scene_bridges/ViewElement.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene_bridges/SceneView.h"

namespace Modules::ViewHub {

void ViewElement::Spawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  // The template leaves its object on the first spawn; a second one would bind
  // the object to two entities.
  if (IsDestroyRequested()) {
    Engine::Log::Warning("<color=darkblue>ViewElement:</color> template on \"" + Object().Name() +
                         "\" was already spawned");
    return;
  }
  OnSpawn(entity, world);
  for (const Engine::ComponentHandle<ViewComponent>& handle : _components) {
    if (ViewComponent* component = handle.Get()) component->EntityInit(entity, world, true);
  }
  Engine::Destroy(*this);
}

void ViewElement::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World&) {
  Engine::SceneObject& object = Object();
  EntityRef* ref = object.GetComponent<EntityRef>();
  if (ref == nullptr) ref = &object.AddComponent<EntityRef>();
  ref->Entity = entity;
  SceneView& view = entity.Get<SceneView>();
  view.SceneObject = &object;
  view.Transform = &object.GetTransform();
}

void ViewElement::Allocate(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  const Engine::SceneObject& original = Object();
  const auto& components = original.Components();
  size_t index = 0;
  while (index < components.size() && components[index].get() != this) ++index;
  Engine::SceneObject& copy = Engine::Instantiate(original);
  // The copy holds its components in the original's order, so the same slot is its template.
  auto* element =
      index < copy.Components().size() ? dynamic_cast<ViewElement*>(copy.Components()[index].get()) : nullptr;
  if (element != nullptr) element->Spawn(entity, world);
}

void ViewElement::Describe(Engine::FieldList<ViewElement>& f) { f.Field("_components", &ViewElement::_components); }

}  // namespace Modules::ViewHub
