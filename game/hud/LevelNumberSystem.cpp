#include "game/hud/LevelNumberSystem.h"

#include "game/hud/LevelNumber.h"

void LevelNumberSystem::Run() {
  for (int i : _views->Iterate()) {
    if (LevelNumber* label = _views->Get1(i).View.Get()) label->SetLevel(_progression->CurrentLevel + 1);
  }
}
