/*
 * Resets a spawned plank to unit scale and passes on its renderer, which PlankSystem uses to
 * recolour it on pickup and drop.
 */
#include "game/race/PlankTemplate.h"

void PlankTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  GetTransform().SetLocalScale(Engine::Vec3(1.0f));
  entity.Get<Plank>().Renderer = Renderer;
}

void PlankTemplate::Describe(Engine::FieldList<PlankTemplate>& f) {
  f.Include<Modules::ViewHub::ViewElement>();
  f.Field("Renderer", &PlankTemplate::Renderer);
}
