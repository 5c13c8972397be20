/*
 * Maps the ad and level enums to the text that analytics events carry. The switches have no
 * default label, so a compiler with switch warnings enabled can point out an enumerator added
 * without a string.
 */
#include "game/analytics/AnalyticsEnums.h"

namespace Modules::OrvanePack {

std::string AdTypeToString(AdTypes type) {
  switch (type) {
    case AdTypes::Interstitial:
      return "interstitial";
    case AdTypes::Rewarded:
      return "rewarded";
    case AdTypes::Banner:
      return "banner";
    case AdTypes::NonDetected:
      break;
  }
  // Serves both the NonDetected case and integers cast from outside the enum.
  return "non_detected";
}

std::string AdResultsToString(AdResults result) {
  switch (result) {
    case AdResults::Watched:
      return "watched";
    case AdResults::Sucess:
      return "sucess";
    case AdResults::NotAvailable:
      return "not_available";
    case AdResults::Cliclked:
      return "clicked";
    case AdResults::Canceled:
      return "canceled";
    case AdResults::Start:
      return "start";
    case AdResults::Available:
      return "available";
    case AdResults::NonDetected:
      break;
  }
  return "non_detected";
}

std::string LevelResultsToString(LevelResults result) {
  switch (result) {
    case LevelResults::LevelCompleted:
      return "completed";
    case LevelResults::LevelFailed:
      return "failed";
    case LevelResults::LevelRestarted:
      return "restarted";
    case LevelResults::LeftApp:
      return "leave";
  }
  // Reached only by a value cast from outside the enum, since the four enumerators return above.
  return "";
}

}  // namespace Modules::OrvanePack
