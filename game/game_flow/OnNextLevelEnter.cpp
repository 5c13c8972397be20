/*
 * Answers two separate moments of NextLevelState: its entry, which asks for the level, and the
 * later spawn signal, which opens the start screen.
 */
#include "game/game_flow/OnNextLevelEnter.h"

#include "game/game_flow/ScreenIds.h"
#include "game/screens/ScreenRequest.h"

namespace Modules::Rungmark::EventHandlers {

void OnNextLevelEnter::Run() {
  // A spawn signal outside NextLevelState opens nothing. CurrentLevel 0 gives the Tutorial screen,
  // 1 or more gives TTS.
  if (!_levelSpawned->IsEmpty() && !_nextLevel->IsEmpty()) {
    const UI::MainScreens start =
        levelProgressionInfo->CurrentLevel == 0 ? UI::MainScreens::Tutorial : UI::MainScreens::TTS;
    UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::Id(start));
    UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::SecondLayer), UI::NoScreen);
  }
  if (!_signal->IsEmpty()) {
    _world->NewEntity().Get<LevelSpawner::SpawnLevelSignal>();
    _wallets->ClearReward();
    UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::NoScreen);
    _world->NewEntity().Get<UICoreECS::UIUpdate>();
  }
}

}  // namespace Modules::Rungmark::EventHandlers
