// The player's level counter (rounds won so far), kept in the store under
// "ls_current_level". One per running world, shared with every system.
#pragma once

namespace Modules::LevelSpawner {

class LevelProgressionInfo {
 public:
  static constexpr const char* LEVEL_SAVE_KEY = "ls_current_level";

  int CurrentLevel = 0;

  // Reads the counter from the store (0 when it was never written).
  LevelProgressionInfo& Load();
  // Writes the counter and flushes the store at once.
  void Save();
};

}  // namespace Modules::LevelSpawner
