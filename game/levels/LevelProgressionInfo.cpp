#include "game/levels/LevelProgressionInfo.h"

#include "engine/core/Prefs.h"

namespace Modules::LevelSpawner {

LevelProgressionInfo& LevelProgressionInfo::Load() {
  CurrentLevel = Engine::Prefs::Store().GetInt(LEVEL_SAVE_KEY, 0);
  return *this;
}

void LevelProgressionInfo::Save() {
  Engine::PrefsStore& store = Engine::Prefs::Store();
  store.SetInt(LEVEL_SAVE_KEY, CurrentLevel);
  store.Flush();
}

}  // namespace Modules::LevelSpawner
