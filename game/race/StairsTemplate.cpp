/*
 * Copies the template's authored values into the new entity's Stairs record, and lists the same
 * fields for content.
 */
#include "game/race/StairsTemplate.h"

void StairsTemplate::OnSpawn(Engine::Ecs::Entity entity, Engine::Ecs::World& world) {
  ViewElement::OnSpawn(entity, world);
  Stairs& stairs = entity.Get<Stairs>();
  stairs.HolderTransform = HolderTransform;
  stairs.Offset = Offset;
  stairs.Center = Center;
  stairs.Radius = Radius;
  stairs.Arrow = Arrow;
  stairs.Renderers = Renderers;
  stairs.Ghosts = Ghosts;
  // Replaces the record's default of 0, which is the player's id. PlayersSetupSystem skips any
  // staircase whose Id is not -1.
  stairs.Id = -1;
}

void StairsTemplate::Describe(Engine::FieldList<StairsTemplate>& f) {
  f.Include<Modules::ViewHub::ViewElement>();
  f.Field("HolderTransform", &StairsTemplate::HolderTransform);
  f.Field("Offset", &StairsTemplate::Offset);
  f.Field("Center", &StairsTemplate::Center);
  f.Field("Radius", &StairsTemplate::Radius);
  f.Field("Arrow", &StairsTemplate::Arrow);
  f.Field("Renderers", &StairsTemplate::Renderers);
  f.Field("Ghosts", &StairsTemplate::Ghosts);
}
