/*
 * Whenever some entity carries StateEnter, destroys the GameState entities without it.
 */
#include "game/game_flow/StateCleanupSystem.h"

namespace Modules::EventGroup {

void StateCleanupSystem::Run() {
  if (_cleanSignal->Count() == 0) return;
  for (int i : _prevState->Iterate()) _prevState->GetEntity(i).Destroy();
}

}  // namespace Modules::EventGroup
