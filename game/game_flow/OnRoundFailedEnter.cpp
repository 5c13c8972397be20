/*
 * Requests the RoundFailed card while a failed round's state still carries its StateEnter mark; in
 * other frames it does nothing.
 */
#include "game/game_flow/OnRoundFailedEnter.h"

#include "game/game_flow/ScreenIds.h"
#include "game/screens/ScreenRequest.h"

namespace Modules::Rungmark::EventHandlers {

void OnRoundFailedEnter::Run() {
  if (_signal->IsEmpty()) return;
  UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::Id(UI::MainScreens::RoundFailed));
}

}  // namespace Modules::Rungmark::EventHandlers
