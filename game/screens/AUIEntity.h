// The base of every scene component on a screen that needs the game's world:
// the screen hands it the world and its own entity once, when it is created.
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/ecs/World.h"
#include "engine/scene/SceneComponent.h"

namespace UICoreECS {

class AUIEntity : public Engine::SceneComponent {
 public:
  // Called once, right after the screen instance is made and before it is first
  // shown; `screen` is the entity that carries the screen's UIScreen.
  virtual void Init(Engine::Ecs::World& world, Engine::Ecs::Entity screen) = 0;
};

}  // namespace UICoreECS
