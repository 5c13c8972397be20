/*
 * Passes the first target's and first owner's positions to the arrow widget while a gameplay state
 * exists, and otherwise makes it drop its target.
 */
#include "game/hud/ArrowStairsSystem.h"

#include "game/hud/ArrowStairs2D.h"
#include "game/race/RaceAiViews.h"

void ArrowStairsSystem::Run() {
  if (_views->IsEmpty()) return;
  // A next-level state clears the flag, so the player's ColorId is looked up afresh once play
  // begins.
  if (!_nextLevel->IsEmpty()) _colorSeted = false;

  for (int v : _views->Iterate()) {
    ArrowStairs2D* arrow = _views->Get1(v).View.Get();
    if (arrow == nullptr) continue;
    if (!_colorSeted && !_gameplay->IsEmpty() && !_player->IsEmpty()) {
      const int colorId = _player->Get2(0).ColorId;
      Engine::Ui::Image* image = arrow->ArrowImage.Get();
      if (image != nullptr && colorId >= 0 && static_cast<size_t>(colorId) < _colorConfig.ProgressBars.size()) {
        image->Color = _colorConfig.ProgressBars[static_cast<size_t>(colorId)];
      }
      // Set even when the colour id is out of range, so the lookup is not repeated every frame.
      _colorSeted = true;
    }
    if (_targets->IsEmpty() || _gameplay->IsEmpty()) {
      arrow->SetActive(false);
      continue;
    }
    const Engine::Ecs::Entity target = _targets->GetEntity(0);
    arrow->SetTargetPos(RaceAi::PositionOf(_targets->Get2(0)), target.Has<Stairs>());
    // Without an owner the arrow keeps the last position it was given.
    if (!_owners->IsEmpty()) arrow->SetOwnerPos(RaceAi::PositionOf(_owners->Get2(0)));
  }
}
