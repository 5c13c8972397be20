/*
 * Freezes the race outcome on the first run that finds a winner, then refreshes only the coin
 * figures on later runs. The next-level state has to come first, because it records the starting
 * coin total and rearms the note for the next winner.
 */
#include "game/hud/RoundResultSystem.h"

#include "engine/core/Prefs.h"
#include "game/hazards/CoinSystems.h"
#include "game/hud/PlayerProgressBar.h"

namespace {

int CoinTotal() {
  return Engine::Prefs::Store().GetIntInRange(CollectableSystem::StoreKey, 0, 0, CollectableSystem::MaxCount);
}

}  // namespace

void RoundResultSystem::Note(int winner) {
  // Without a player entity, id 0 is taken as the player's.
  const int playerId = _player->IsEmpty() ? 0 : _player->Get2(0).Id;
  _summary = RoundSummary{};
  _summary.PlayerWon = winner == playerId;
  _summary.Target = _levelConfig->IsEmpty() ? _stairsConfig.MaxPlanks : _levelConfig->Get1(0).PlanksForWin;
  for (int i : _stairs->Iterate()) {
    if (_stairs->Get1(i).Id == playerId) _summary.PlayerPlanks = _stairs->Get1(i).Planks;
  }
  for (int i : _bars->Iterate()) {
    // The search goes on past a matching bar that has no label; if none has one, the name stays
    // empty.
    if (_bars->Get1(i).PlayerId != winner) continue;
    const PlayerProgressBar* bar = _bars->Get1(i).View.Get();
    if (const Engine::Ui::Label* label = bar == nullptr ? nullptr : bar->Text.Get()) {
      _summary.WinnerName = label->Text;
      break;
    }
  }
}

void RoundResultSystem::Run() {
  if (!_levelStart->IsEmpty()) {
    _coinsAtStart = CoinTotal();
    _noted = false;
    return;
  }
  if (!_noted) {
    if (_winners->IsEmpty()) return;
    Note(_winners->Get1(0).WinPlayerId);
    _noted = true;
  }
  _summary.TotalCoins = CoinTotal();
  // If the total drops from 40 to 30 during the round, this shows 0 rather than -10.
  _summary.RoundCoins = std::max(0, _summary.TotalCoins - _coinsAtStart);
  for (int i : _views->Iterate()) {
    if (RoundResultCard* card = _views->Get1(i).View.Get()) card->Show(_summary);
  }
}
