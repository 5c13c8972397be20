// The values the analytics events carry, and the fixed strings they are sent as.
#pragma once

#include <cstdint>
#include <string>

namespace Modules::OrvanePack {

enum class AdTypes : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2, NonDetected = 3 };

enum class AdResults : int32_t {
  Watched = 0,
  Sucess = 1,
  NotAvailable = 2,
  Cliclked = 3,
  Canceled = 4,
  Start = 5,
  NonDetected = 6,
  Available = 7
};

enum class LevelResults : int32_t { LevelCompleted = 0, LevelFailed = 1, LevelRestarted = 2, LeftApp = 3 };

// Unknown values give "non_detected" (ads) and "" (levels).
std::string AdTypeToString(AdTypes type);
std::string AdResultsToString(AdResults result);
std::string LevelResultsToString(LevelResults result);

}  // namespace Modules::OrvanePack
