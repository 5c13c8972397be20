/*
 * Each run first removes the previous WinInfo records, then compares every staircase's step count
 * with the win target once play has settled.
 */
#include "game/race/RoundCompletionTracker.h"

#include "game/race/WinTarget.h"

void RoundCompletionTracker::Run() {
  // Done before the early return, so a record expires even after play ends.
  for (int i : _winners->Iterate()) _winners->GetEntity(i).Del<WinInfo>();
  // A state entered this frame is still settling; look again next frame.
  if (_gameplay->IsEmpty() || !_stateEnter->IsEmpty()) return;

  const int target = WinTarget(*_levelConfigs, _stairsConfig);
  for (int s : _stairs->Iterate()) {
    const Stairs& stairs = _stairs->Get1(s);
    if (stairs.Planks < target) continue;
    _world->NewEntity().Get<WinInfo>().WinPlayerId = stairs.Id;
    Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::EndGameState>(*_world);
  }
}
