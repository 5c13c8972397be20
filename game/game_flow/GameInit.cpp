/*
 * Seeds the state machine with one NextLevelState entity, which also carries GameState and
 * StateEnter.
 */
#include "game/game_flow/GameInit.h"

#include "game/game_flow/GameStates.h"

namespace Modules::Rungmark {

void GameInit::Init() { EventGroup::StateFactory::CreateState<EventGroup::NextLevelState>(*_world); }

}  // namespace Modules::Rungmark
