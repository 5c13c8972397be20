/*
 * Turns each analytics call into a metrics event, made of a fixed name and a list of named, typed
 * parameters, and passes it to the SDK through Report. Ad events share AdParams and level events
 * share LevelParams, which keeps their keys the same from event to event. The last argument of
 * Report decides whether the SDK's buffer is sent straight away: level start, level finish,
 * technical and error events ask for it, and the others do not. Names and keys are part of the
 * reported data, so editing a literal changes what reports have to look for.
 */
#include "engine/sdk/Metrics.h"
#include "game/analytics/EventReceivers.h"

namespace Modules::OrvanePack::Analytics::EventReceivers {

namespace {

using Engine::Sdk::MetricsParams;
using Engine::Sdk::MetricsValue;

// The reporter is fetched afresh for every call, as the SDK hands it out.
void Report(const char* name, MetricsParams params, bool flush) {
  Engine::Sdk::MetricsReporter& reporter = Engine::Sdk::Metrics();
  reporter.ReportEvent(name, std::move(params));
  // Comes after ReportEvent so that the event just reported is in the buffer when it is sent.
  if (flush) Engine::Sdk::Metrics().SendEventsBuffer();
}

// These three wrappers fix the type given to MetricsValue, so a count goes out as a 32-bit integer
// and a flag as a bool whatever the call site passes.
MetricsValue Int(int v) { return MetricsValue(static_cast<int32_t>(v)); }
MetricsValue Str(const std::string& v) { return MetricsValue(v); }
MetricsValue Bool(bool v) { return MetricsValue(v); }

MetricsParams AdParams(const std::string& adType, const std::string& placement, const std::string& result,
                       bool connection) {
  return {{"ad_type", Str(adType)},
          {"placement", Str(placement)},
          {"result", Str(result)},
          {"connection", Bool(connection)}};
}

// Returned by value, so OnLevelFinish can extend its own list without affecting the parameters of
// a level start.
MetricsParams LevelParams(int levelNumber, const std::string& levelName, int levelCount, const std::string& levelDiff,
                          int levelLoop, bool levelRandom, const std::string& levelType) {
  return {{"level_number", Int(levelNumber)}, {"level_name", Str(levelName)}, {"level_count", Int(levelCount)},
          {"level_diff", Str(levelDiff)},     {"level_loop", Int(levelLoop)}, {"level_random", Bool(levelRandom)},
          {"level_type", Str(levelType)}};
}

}  // namespace

void MetricsEventsReceiver::OnVideoAdsAvailable(const std::string& adType, const std::string& placement,
                                                const std::string& result, bool connection) {
  Report("video_ads_available", AdParams(adType, placement, result, connection), false);
}
void MetricsEventsReceiver::OnVideoAdsStarted(const std::string& adType, const std::string& placement,
                                              const std::string& result, bool connection) {
  Report("video_ads_started", AdParams(adType, placement, result, connection), false);
}
// The watch report goes out under the start report's name; its result tells them apart.
void MetricsEventsReceiver::OnVideoAdsWatch(const std::string& adType, const std::string& placement,
                                            const std::string& result, bool connection) {
  // A count of video_ads_started therefore includes both kinds. One interstitial shown and
  // dismissed adds two events: the first with result "start", the second with "watched".
  Report("video_ads_started", AdParams(adType, placement, result, connection), false);
}
void MetricsEventsReceiver::OnPaymentSucceed(const std::string& inAppId, const std::string& currency, float price,
                                             const std::string& inappType) {
  // The price stays a number instead of formatted text, and the currency travels under its own key
  // beside it.
  Report("payment_succeed",
         {{"inapp_id", Str(inAppId)},
          {"currency", Str(currency)},
          {"price", MetricsValue(price)},
          {"inapp_type", Str(inappType)}},
         false);
}
void MetricsEventsReceiver::OnRateUs(const std::string& showReason, int rateResult) {
  Report("rate_us", {{"show_reason", Str(showReason)}, {"rate_result", Int(rateResult)}}, false);
}
void MetricsEventsReceiver::OnLevelStart(int levelNumber, const std::string& levelName, int levelCount,
                                         const std::string& levelDiff, int levelLoop, bool levelRandom,
                                         const std::string& LevelType) {
  // The flush means a level start does not sit in the buffer while the level is played.
  Report("level_start", LevelParams(levelNumber, levelName, levelCount, levelDiff, levelLoop, levelRandom, LevelType),
         true);
}
void MetricsEventsReceiver::OnLevelFinish(int levelNumber, const std::string& levelName, int levelCount,
                                          const std::string& levelDiff, int levelLoop, bool levelRandom,
                                          const std::string& LevelType, const std::string& result, int time,
                                          int progress, int continueForAdCount) {
  // The seven shared parameters come first and the four outcome values are appended, so a key
  // added to LevelParams shows up in both level events.
  MetricsParams params = LevelParams(levelNumber, levelName, levelCount, levelDiff, levelLoop, levelRandom, LevelType);
  params.emplace_back("result", Str(result));
  params.emplace_back("time", Int(time));
  params.emplace_back("progress", Int(progress));
  // The key is "continue", while the debug log labels the same number ContinueForAdCount.
  params.emplace_back("continue", Int(continueForAdCount));
  // The list is moved because it is not used again here.
  Report("level_finish", std::move(params), true);
}
void MetricsEventsReceiver::OnTutorial(const std::string& stepName) {
  Report("tutorial", {{"step_name", Str(stepName)}}, false);
}
// Flushed at once, unlike the tutorial event, which carries the same step_name key.
void MetricsEventsReceiver::OnTechincal(const std::string& stepName, bool firtsStart) {
  Report("technical", {{"step_name", Str(stepName)}, {"first_start", Bool(firtsStart)}}, true);
}
void MetricsEventsReceiver::OnLevelUp(int level) { Report("level_up", {{"level", Int(level)}}, false); }
void MetricsEventsReceiver::OnError(const std::string& type, const std::string& place, const std::string& errorName) {
  Report("erros", {{"type", Str(type)}, {"place", Str(place)}, {"error_name", Str(errorName)}}, true);
}
void MetricsEventsReceiver::OnSkinUnlock(const std::string& skinType, const std::string& skinName,
                                         const std::string& skinRarity, const std::string& unlockType) {
  Report("skin_unlock",
         {{"skin_type", Str(skinType)},
          {"skin_name", Str(skinName)},
          {"skin_rarity", Str(skinRarity)},
          {"unlock_type", Str(unlockType)}},
         false);
}

}  // namespace Modules::OrvanePack::Analytics::EventReceivers
