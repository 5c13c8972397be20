/*
 * Returns the static session and ad records to their starting values. These repeat the
 * initialisers in the header, so a changed default must be changed in both.
 */
#include "game/analytics/StateData.h"

namespace Modules::OrvanePack::StateData {

void SessionState::Reset() {
  LevelNumber = 0;
  LevelName.clear();
  LevelCount = 0;
  LevelDiff = "normal";
  LevelLoop = 0;
  LevelRandom = false;
  LevelType = "normal";
  Result = LevelResults::LeftApp;
  Time = 0;
  Progress = 0;
  ContinueForAdCount = 0;
}

void AdsStateData::Reset() {
  AdType = AdTypes::NonDetected;
  Placement.clear();
  Result = AdResults::NonDetected;
  Connection = false;
}

}  // namespace Modules::OrvanePack::StateData
