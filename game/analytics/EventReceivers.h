// Two analytics receivers: one turns every call into a named metrics event with
// typed parameters for the metrics SDK, the other writes it to the log.
#pragma once

#include "game/analytics/IAnalyticsService.h"

namespace Modules::OrvanePack::Analytics::EventReceivers {

// Declares an override for each of the twelve calls in IAnalyticsEventsReceiver, so the two
// receivers below share one list. It has to follow the interface: a signature that no longer
// matches is rejected because of override, and a call left out makes both classes abstract. The
// backslashes join the lines into one before comments are stripped, so a // comment inside would
// swallow the declarations after it. The #undef further down keeps the macro from reaching files
// that include this header.
#define RM_ANALYTICS_RECEIVER_OPERATIONS                                                                          \
  void OnVideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result,    \
                           bool connection) override;                                                             \
  void OnVideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result,      \
                         bool connection) override;                                                               \
  void OnVideoAdsWatch(const std::string& adType, const std::string& placement, const std::string& result,        \
                       bool connection) override;                                                                 \
  void OnPaymentSucceed(const std::string& inAppId, const std::string& currency, float price,                     \
                        const std::string& inappType) override;                                                   \
  void OnRateUs(const std::string& showReason, int rateResult) override;                                          \
  void OnLevelStart(int levelNumber, const std::string& levelName, int levelCount, const std::string& levelDiff,  \
                    int levelLoop, bool levelRandom, const std::string& LevelType) override;                      \
  void OnLevelFinish(int levelNumber, const std::string& levelName, int levelCount, const std::string& levelDiff, \
                     int levelLoop, bool levelRandom, const std::string& LevelType, const std::string& result,    \
                     int time, int progress, int continueForAdCount) override;                                    \
  void OnTutorial(const std::string& stepName) override;                                                          \
  void OnTechincal(const std::string& stepName, bool firtsStart) override;                                        \
  void OnLevelUp(int level) override;                                                                             \
  void OnError(const std::string& type, const std::string& place, const std::string& errorName) override;         \
  void OnSkinUnlock(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,      \
                    const std::string& unlockType) override;

// Holds no data members, and its events differ in one respect beyond their parameters: some also
// ask the SDK to send its buffer at once.
class MetricsEventsReceiver : public IAnalyticsEventsReceiver {
 public:
  RM_ANALYTICS_RECEIVER_OPERATIONS
};

// Needs nothing from the metrics SDK, so it can stand in the service's receiver list with the
// other receiver or without it.
class DebugLogEventsReceiver : public IAnalyticsEventsReceiver {
 public:
  RM_ANALYTICS_RECEIVER_OPERATIONS
};

#undef RM_ANALYTICS_RECEIVER_OPERATIONS

}  // namespace Modules::OrvanePack::Analytics::EventReceivers
