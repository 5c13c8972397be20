/*
 * Deals with failed loads in two steps: entering NextLevelState drops them and moves progression
 * on, and then a failed load not yet announced gets its message.
 */
#include "game/game_flow/LevelLoadFailureSystem.h"

#include "engine/core/Log.h"
#include "game/game_flow/ScreenIds.h"
#include "game/screens/ScreenRequest.h"

namespace Modules::Rungmark::EventHandlers {

void LevelLoadFailureSystem::Run() {
  if (!_nextLevel->IsEmpty() && !_failed->IsEmpty()) {
    for (int i : _failed->Iterate()) {
      // The logged number is one above the stored counter: CurrentLevel 4 is reported as level 5.
      Engine::Log::Warning("<color=darkblue>LevelSpawner:</color> skipping level " +
                           std::to_string(_progression->CurrentLevel + 1) + " (\"" +
                           Engine::Log::Escape(_failed->Get1(i).TargetAddres) + "\" cannot be loaded)");
      // The handle lives in the entity's component, so it is released before the entity is
      // destroyed.
      _failed->Get1(i).Handle.Release();
      _failed->GetEntity(i).Destroy();
    }
    // Outside the loop, so progression advances once however many failed loads were waiting.
    _progression->Advance();
    _progression->Save();
  }
  for (int i : _failed->Iterate()) {
    // Remembering the entity keeps the screens from being requested again every frame while the
    // same failed load waits.
    if (_failed->GetEntity(i) == _announced) continue;
    _announced = _failed->GetEntity(i);
    UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::MainLayer), UI::Id(UI::MainScreens::LevelLoadFailed));
    UICoreECS::RequestScreen(*_world, UI::Id(UI::Layers::SecondLayer), UI::NoScreen);
  }
}

}  // namespace Modules::Rungmark::EventHandlers
