/*
 * Passes analytics events on to a list of receivers and builds ad and level events from static
 * state records. The event methods forward their arguments through ForEach; the send methods read
 * AdsStateData or SessionState, turn enums into strings and call the matching event method on this
 * same object. Ad sends refresh the connection themselves but expect the ad type and result to be
 * recorded already. Level sends refresh nothing, so CollectSessionStateDataFromProviders has to
 * run first. The provider members are used directly and must be in place before anything is
 * collected.
 */
#include "game/analytics/OrvaneAnalyticsService.h"

#include "game/analytics/StateData.h"

namespace Modules::OrvanePack::Analytics {

using StateData::AdsStateData;
using StateData::SessionState;

// The records are static and outlive any one service, so they are reset here. Building another
// service therefore also resets what an earlier one had collected.
OrvaneAnalyticsService::OrvaneAnalyticsService(ReceiverList eventReceivers)
    : _eventReceivers(std::move(eventReceivers)) {
  SessionState::Reset();
  AdsStateData::Reset();
}

// The lambda captures the arguments by reference, so it is valid only while this call runs. The
// other forwarding methods below work the same way.
void OrvaneAnalyticsService::OnVideoAdsAvailable(const std::string& adType, const std::string& placement,
                                                 const std::string& result, bool connection) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnVideoAdsAvailable(adType, placement, result, connection); });
}
void OrvaneAnalyticsService::OnVideoAdsStarted(const std::string& adType, const std::string& placement,
                                               const std::string& result, bool connection) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnVideoAdsStarted(adType, placement, result, connection); });
}
void OrvaneAnalyticsService::OnVideoAdsWatch(const std::string& adType, const std::string& placement,
                                             const std::string& result, bool connection) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnVideoAdsWatch(adType, placement, result, connection); });
}
void OrvaneAnalyticsService::OnPaymentSucceed(const std::string& inAppId, const std::string& currency, float price,
                                              const std::string& inappType) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnPaymentSucceed(inAppId, currency, price, inappType); });
}
void OrvaneAnalyticsService::OnRateUs(const std::string& showReason, int rateResult) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnRateUs(showReason, rateResult); });
}
void OrvaneAnalyticsService::OnLevelStart(int levelNumber, const std::string& levelName, int levelCount,
                                          const std::string& levelDiff, int levelLoop, bool levelRandom,
                                          const std::string& LevelType) {
  ForEach([&](IAnalyticsEventsReceiver& r) {
    r.OnLevelStart(levelNumber, levelName, levelCount, levelDiff, levelLoop, levelRandom, LevelType);
  });
}
void OrvaneAnalyticsService::OnLevelFinish(int levelNumber, const std::string& levelName, int levelCount,
                                           const std::string& levelDiff, int levelLoop, bool levelRandom,
                                           const std::string& LevelType, const std::string& result, int time,
                                           int progress, int continueForAdCount) {
  ForEach([&](IAnalyticsEventsReceiver& r) {
    r.OnLevelFinish(levelNumber, levelName, levelCount, levelDiff, levelLoop, levelRandom, LevelType, result, time,
                    progress, continueForAdCount);
  });
}
void OrvaneAnalyticsService::OnTutorial(const std::string& stepName) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnTutorial(stepName); });
}
void OrvaneAnalyticsService::OnTechincal(const std::string& stepName, bool firtsStart) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnTechincal(stepName, firtsStart); });
}
void OrvaneAnalyticsService::OnLevelUp(int level) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnLevelUp(level); });
}
void OrvaneAnalyticsService::OnError(const std::string& type, const std::string& place, const std::string& errorName) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnError(type, place, errorName); });
}
void OrvaneAnalyticsService::OnSkinUnlock(const std::string& skinType, const std::string& skinName,
                                          const std::string& skinRarity, const std::string& unlockType) {
  ForEach([&](IAnalyticsEventsReceiver& r) { r.OnSkinUnlock(skinType, skinName, skinRarity, unlockType); });
}

// The connection is read afresh for each ad event. Only interstitials get a fixed placement; for
// other ad types the field is left as found, so a rewarded ad's placement must be set before its
// events are sent.
void OrvaneAnalyticsService::CollectAdsStateDataFromProviders() {
  AdsStateData::Connection = _connectionStatus->HasConnection();
  if (AdsStateData::AdType == AdTypes::Interstitial) AdsStateData::Placement = "ad_on_next_level";
}

void OrvaneAnalyticsService::SendAdStartedEvent() {
  CollectAdsStateDataFromProviders();
  OnVideoAdsStarted(AdTypeToString(AdsStateData::AdType), AdsStateData::Placement,
                    AdResultsToString(AdsStateData::Result), AdsStateData::Connection);
}

// For a banner the fixed placement goes into a local string, which leaves the shared Placement
// field unchanged for the other ad types.
void OrvaneAnalyticsService::SendAdWatchEvent() {
  CollectAdsStateDataFromProviders();
  const std::string placement = AdsStateData::AdType == AdTypes::Banner ? "banner" : AdsStateData::Placement;
  OnVideoAdsWatch(AdTypeToString(AdsStateData::AdType), placement, AdResultsToString(AdsStateData::Result),
                  AdsStateData::Connection);
}

// When the provider finds an interstitial ready, it records the type and result and calls this;
// receivers then get "interstitial", "ad_on_next_level" and "sucess", plus the connection flag.
void OrvaneAnalyticsService::SendAdAvailableEvent() {
  CollectAdsStateDataFromProviders();
  OnVideoAdsAvailable(AdTypeToString(AdsStateData::AdType), AdsStateData::Placement,
                      AdResultsToString(AdsStateData::Result), AdsStateData::Connection);
}

// Takes one snapshot of the level state from the providers, and both level sends report from it.
// Anything that changes afterwards is not seen until this runs again.
void OrvaneAnalyticsService::CollectSessionStateDataFromProviders() {
  // Must be read first, because the lookups below depend on it. On level 5 they are given index 4,
  // while the event still carries 5.
  SessionState::LevelNumber = _currentLevelProvider->GetCurrentLevel();
  // The number is one-based and the catalogue's lookups take an index: the name,
  // loop and random flag reported are those of the level being played.
  const int levelIndex = SessionState::LevelNumber - 1;
  SessionState::LevelName = _levelInfoProvider->GetLevelName(levelIndex);
  // This figure comes from the level starts provider, not from the level info provider that
  // supplies the fields around it.
  SessionState::LevelCount = _levelStartsProvider->GetLevelStart();
  SessionState::LevelDiff = _levelInfoProvider->GetLevelDifficulty(levelIndex);
  SessionState::LevelLoop = _levelInfoProvider->GetLoopCount(levelIndex);
  SessionState::LevelRandom = _levelInfoProvider->IsRandomlyAsigned(levelIndex);
  SessionState::LevelType = _levelInfoProvider->GetLevelType(levelIndex);
  SessionState::Time = _levelTimer->GetCurrentTime();
  SessionState::Progress = _levelProgressProvider->GetProgress();
  SessionState::ContinueForAdCount = _continueForAdCounter->GetContinueForAdAmount();
  // Kept as an enum here; SendLevelCompletedEvent turns it into text.
  SessionState::Result = _levelResultProviderService->GetResult();
}

// Sends seven fields of the last snapshot. Time, progress, continues and result are collected too,
// but only the finish event carries them.
void OrvaneAnalyticsService::SendLevelStartedEvent() {
  OnLevelStart(SessionState::LevelNumber, SessionState::LevelName, SessionState::LevelCount, SessionState::LevelDiff,
               SessionState::LevelLoop, SessionState::LevelRandom, SessionState::LevelType);
}

// Covers any way a level can end, not just a win: the recorded result decides the text, so
// LevelFailed is sent as "failed" and LeftApp as "leave".
void OrvaneAnalyticsService::SendLevelCompletedEvent() {
  OnLevelFinish(SessionState::LevelNumber, SessionState::LevelName, SessionState::LevelCount, SessionState::LevelDiff,
                SessionState::LevelLoop, SessionState::LevelRandom, SessionState::LevelType,
                LevelResultsToString(SessionState::Result), SessionState::Time, SessionState::Progress,
                SessionState::ContinueForAdCount);
}

}  // namespace Modules::OrvanePack::Analytics
