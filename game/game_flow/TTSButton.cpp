/*
 * Keeps the world given to Init and creates a GamePlayState there on pointer-down; with no world a
 * press does nothing.
 */
#include "game/game_flow/TTSButton.h"

#include "game/game_flow/GameStates.h"

namespace Modules::Rungmark {

void TTSButton::Init(Engine::Ecs::World& world, Engine::Ecs::Entity) { _world = world; }

void TTSButton::OnPointerDown(const Engine::PointerEventData&) {
  Engine::Ecs::World* world = _world.Get();
  if (world == nullptr) return;
  EventGroup::StateFactory::CreateState<EventGroup::GamePlayState>(*world);
}

}  // namespace Modules::Rungmark
