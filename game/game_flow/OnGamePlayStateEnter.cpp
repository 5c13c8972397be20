/*
 * Swaps the screens of both layers when play begins. StateEnter lasts one frame, so the requests
 * go out once per entry, not throughout the state.
 */
#include "game/game_flow/OnGamePlayStateEnter.h"

#include "game/game_flow/ScreenIds.h"
#include "game/screens/ScreenRequest.h"

namespace Modules::Rungmark::EventHandlers {

void OnGamePlayStateEnter::Run() {
  if (_signal->IsEmpty()) return;
  UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::SecondLayer), UI::Id(UI::SecondScreens::GamePlay));
  UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::NoScreen);
}

}  // namespace Modules::Rungmark::EventHandlers
