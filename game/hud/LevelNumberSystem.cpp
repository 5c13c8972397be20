#include "game/hud/LevelNumberSystem.h"

#include <algorithm>

#include "game/hud/LevelNumber.h"

void LevelNumberSystem::Run() {
  for (int i : _views->Iterate()) {
    if (LevelNumber* label = _views->Get1(i).View.Get()) {
      // Shown one-based; a counter set past the range by hand still shows a number.
      const int level =
          std::clamp(_progression->CurrentLevel, 0, Modules::LevelSpawner::LevelProgressionInfo::MaxLevel);
      label->SetLevel(level + 1);
    }
  }
}
