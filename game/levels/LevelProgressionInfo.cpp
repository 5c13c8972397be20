/*
 * Moves the level counter between memory and the preferences store. `Advance` changes only the
 * copy in memory, so a won round outlasts the run only if `Save` follows.
 */
#include "game/levels/LevelProgressionInfo.h"

#include "engine/core/Prefs.h"

namespace Modules::LevelSpawner {

LevelProgressionInfo& LevelProgressionInfo::Load() {
  CurrentLevel = Engine::Prefs::Store().GetIntInRange(LEVEL_SAVE_KEY, 0, 0, MaxLevel);
  return *this;
}

void LevelProgressionInfo::Advance() {
  if (CurrentLevel < MaxLevel) CurrentLevel += 1;
}

void LevelProgressionInfo::Save() {
  Engine::PrefsStore& store = Engine::Prefs::Store();
  store.SetInt(LEVEL_SAVE_KEY, CurrentLevel);
  store.Flush();
}

}  // namespace Modules::LevelSpawner
