/*
 * Matches each bar to a staircase by competitor id and sets its fill to the planks laid over the
 * level's target. While a next-level state exists it only clears the flag, so the first later run
 * that finds both bars and staircases hands out colours and names again.
 */
#include "game/hud/PlayerProgressBarSystem.h"

#include <string>

#include "engine/core/Log.h"
#include "game/hud/PlayerProgressBar.h"

void PlayerProgressBarSystem::Run() {
  if (!_nextLevel->IsEmpty()) {
    _namesAndColorsChanged = false;
    return;
  }
  // Leaving before the flag is set keeps the colours and names pending until both sides exist.
  if (_views->IsEmpty() || _stairs->IsEmpty()) return;

  const float target =
      static_cast<float>(_levelConfigs->IsEmpty() ? _stairsConfig.MaxPlanks : _levelConfigs->Get1(0).PlanksForWin);
  for (int v : _views->Iterate()) {
    const PlayerProgressBarView& view = _views->Get1(v);
    PlayerProgressBar* bar = view.View.Get();
    if (bar == nullptr) continue;
    int planks = 0;
    bool found = false;
    for (int s : _stairs->Iterate()) {
      const Stairs& stairs = _stairs->Get1(s);
      if (stairs.Id != view.PlayerId) continue;
      planks = stairs.Planks;
      found = true;
      if (!_namesAndColorsChanged) {
        const auto colorId = static_cast<size_t>(stairs.ColorId);
        if (stairs.ColorId >= 0 && colorId < _colorConfig.ProgressBars.size()) {
          bar->SetColor(_colorConfig.ProgressBars[colorId]);
        } else {
          Engine::Log::Warning("PlayerProgressBarSystem: no progress bar colour for colour id " +
                               std::to_string(stairs.ColorId));
        }
        bar->SetName(_names.GetRandomName());
      }
    }
    // With a target of 12, 9 planks give 0.75 and 15 give 1.25; the target must not be zero.
    bar->SetProgress(static_cast<float>(planks) / target);
    // A bar whose id has no staircase is emptied and its objects are hidden.
    bar->SetActive(found);
  }
  _namesAndColorsChanged = true;
}
