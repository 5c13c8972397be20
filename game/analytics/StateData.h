// The two process-wide records the analytics service sends from: the facts of
// the current level, gathered from the trackers, and of the current ad, filled
// by the ads provider before each ad event.
#pragma once

#include <string>

#include "game/analytics/AnalyticsEnums.h"

namespace Modules::OrvanePack::StateData {

struct SessionState {
  static inline int LevelNumber = 0;
  static inline std::string LevelName;
  static inline int LevelCount = 0;
  static inline std::string LevelDiff = "normal";
  static inline int LevelLoop = 0;
  static inline bool LevelRandom = false;
  static inline std::string LevelType = "normal";
  static inline LevelResults Result = LevelResults::LeftApp;
  static inline int Time = 0;
  static inline int Progress = 0;
  static inline int ContinueForAdCount = 0;

  static void Reset();
};

struct AdsStateData {
  static inline AdTypes AdType = AdTypes::NonDetected;
  static inline std::string Placement;
  static inline AdResults Result = AdResults::NonDetected;
  static inline bool Connection = false;

  static void Reset();
};

}  // namespace Modules::OrvanePack::StateData
