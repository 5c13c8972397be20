/*
 * Remembers the bound entity and forwards presses to it.
 */
#include "game/scene_bridges/UPointerListener.h"

#include "game/scene_bridges/InputTags.h"

namespace Modules::UserInput {

void UPointerListener::EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World&, bool) { _entity = entity; }

void UPointerListener::OnPointerDown(const Engine::PointerEventData&) {
  // A press before binding or after the entity's death is ignored.
  if (_entity.IsAlive()) _entity.Get<PointerDown>();
}

}  // namespace Modules::UserInput
