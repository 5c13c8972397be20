// Where analytics events go: receivers take the twelve event calls; the service
// is a receiver that fans each call out, plus the sends that read the records.
#pragma once

#include <string>

namespace Modules::OrvanePack::Analytics {

// Receivers get plain values rather than the shared state records, with ad types and results
// already turned into strings. A new pure virtual added here must be implemented by the service as
// well as by both receivers.
class IAnalyticsEventsReceiver {
 public:
  // Virtual, so deleting a receiver through a pointer to this interface runs the derived
  // destructor.
  virtual ~IAnalyticsEventsReceiver() = default;
  virtual void OnVideoAdsAvailable(const std::string& adType, const std::string& placement, const std::string& result,
                                   bool connection) = 0;
  virtual void OnVideoAdsStarted(const std::string& adType, const std::string& placement, const std::string& result,
                                 bool connection) = 0;
  virtual void OnVideoAdsWatch(const std::string& adType, const std::string& placement, const std::string& result,
                               bool connection) = 0;
  virtual void OnPaymentSucceed(const std::string& inAppId, const std::string& currency, float price,
                                const std::string& inappType) = 0;
  virtual void OnRateUs(const std::string& showReason, int rateResult) = 0;
  virtual void OnLevelStart(int levelNumber, const std::string& levelName, int levelCount, const std::string& levelDiff,
                            int levelLoop, bool levelRandom, const std::string& LevelType) = 0;
  // The first seven parameters match OnLevelStart and the rest describe the outcome. The last
  // three are all int, so swapping two of them still compiles.
  virtual void OnLevelFinish(int levelNumber, const std::string& levelName, int levelCount,
                             const std::string& levelDiff, int levelLoop, bool levelRandom,
                             const std::string& LevelType, const std::string& result, int time, int progress,
                             int continueForAdCount) = 0;
  virtual void OnTutorial(const std::string& stepName) = 0;
  virtual void OnTechincal(const std::string& stepName, bool firtsStart) = 0;
  virtual void OnLevelUp(int level) = 0;
  virtual void OnError(const std::string& type, const std::string& place, const std::string& errorName) = 0;
  virtual void OnSkinUnlock(const std::string& skinType, const std::string& skinName, const std::string& skinRarity,
                            const std::string& unlockType) = 0;
};

// Being a receiver, the service accepts events whose values the caller already has. The Send
// methods take no arguments and read the static records instead, so the ad type and result must be
// recorded before an ad send.
class IAnalyticsService : public IAnalyticsEventsReceiver {
 public:
  virtual void SendAdStartedEvent() = 0;
  virtual void SendAdWatchEvent() = 0;
  virtual void SendAdAvailableEvent() = 0;
  virtual void SendLevelCompletedEvent() = 0;
  virtual void SendLevelStartedEvent() = 0;
  // Call this before the level sends, which report the session record as it stands.
  virtual void CollectSessionStateDataFromProviders() = 0;
  virtual void CollectAdsStateDataFromProviders() = 0;
};

}  // namespace Modules::OrvanePack::Analytics
