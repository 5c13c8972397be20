#include "game/game_flow/OnRoundCompletedEnter.h"

#include "game/game_flow/ScreenIds.h"
#include "game/hazards/FireworksManager.h"
#include "game/screens/ScreenRequest.h"

namespace Modules::Rungmark::EventHandlers {

void OnRoundCompletedEnter::Run() {
  if (_signal->IsEmpty()) return;
  UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::Id(UI::MainScreens::RoundCompleted));
  _wallets->TransitRewardToPlayer();
  _levelProgression->Advance();
  _levelProgression->Save();
  // The fireworks are decoration: a scene without them completes rounds the same way.
  if (FireworkManager* fireworks = FireworkManager::Instance()) fireworks->Play();
}

}  // namespace Modules::Rungmark::EventHandlers
