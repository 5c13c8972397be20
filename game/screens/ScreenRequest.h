// Asking for a screen: a signal entity with ShowScreenTag, consumed by the
// screen switcher in its next run.
#pragma once

#include "engine/ecs/World.h"
#include "game/screens/ScreenComponents.h"

namespace UICoreECS {

inline Engine::Ecs::Entity RequestScreen(Engine::Ecs::World& world, int layer, int id) {
  Engine::Ecs::Entity e = world.NewEntity();
  ShowScreenTag& tag = e.Get<ShowScreenTag>();
  tag.Layer = layer;
  tag.ID = id;
  return e;
}

}  // namespace UICoreECS
