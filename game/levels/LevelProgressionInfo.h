// The player's level counter (rounds won so far), kept in the store under
// "ls_current_level". One per running world, shared with every system.
#pragma once

namespace Modules::LevelSpawner {

class LevelProgressionInfo {
 public:
  static constexpr const char* LEVEL_SAVE_KEY = "ls_current_level";

  // The counter stops here: "Level N" stays a number, and +1 never overflows.
  static constexpr int MaxLevel = 999'999;

  int CurrentLevel = 0;

  // Reads the counter from the store (0 when it was never written); a damaged
  // value is brought into 0..MaxLevel with a warning.
  LevelProgressionInfo& Load();
  // One more round won (the counter stays at MaxLevel once there).
  void Advance();
  // Writes the counter and flushes the store at once.
  void Save();
};

}  // namespace Modules::LevelSpawner
