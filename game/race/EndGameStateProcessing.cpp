#include "game/race/EndGameStateProcessing.h"

void EndGameStateProcessing::Run() {
  if (!_winners->IsEmpty()) lastWinner = _winners->Get1(0).WinPlayerId;
  if (_endGame->IsEmpty()) {
    // An end of game left before its time must not shorten the next one.
    timerActive = false;
    return;
  }
  if (!timerActive) {
    timerActive = true;
    // The winner's turn towards the camera plays during the celebration.
    timer = _config.StairsRisingTime + _config.FinishMoveTime + _config.CelebrationTime;
  }
  timer -= _time->DeltaTime;
  if (timer > 0.0f) return;
  timerActive = false;
  if (lastWinner == 0) {
    Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::RoundCompletedState>(*_world);
  } else {
    Modules::EventGroup::StateFactory::CreateState<Modules::EventGroup::RoundFailedState>(*_world);
  }
}
