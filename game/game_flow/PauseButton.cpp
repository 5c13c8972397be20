/*
 * Turns a press into a new PauseRequest entity, its flag true for Pause and false for Resume;
 * without a world it does nothing.
 */
#include "game/game_flow/PauseButton.h"

#include "game/game_flow/PauseComponents.h"

namespace Modules::Rungmark {

void PauseButton::Describe(Engine::FieldList<PauseButton>& f) {
  DescribeBase(f);
  f.Enum("_action", &PauseButton::_action, {{"Pause", Actions::Pause}, {"Resume", Actions::Resume}});
}

void PauseButton::Do() {
  Engine::Ecs::World* world = _world.Get();
  if (world == nullptr) return;
  world->NewEntity().Get<PauseRequest>().Pause = _action == Actions::Pause;
}

}  // namespace Modules::Rungmark
