/*
 * When its signal filter matches, requests the RaycastBlock screen on the main layer and makes no
 * request for the second layer.
 */
#include "game/game_flow/OnEndGameStateEnter.h"

#include "game/game_flow/ScreenIds.h"
#include "game/screens/ScreenRequest.h"

namespace Modules::Rungmark::EventHandlers {

void OnEndGameStateEnter::Run() {
  if (_signal->IsEmpty()) return;
  UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::Id(UI::MainScreens::RaycastBlock));
}

}  // namespace Modules::Rungmark::EventHandlers
