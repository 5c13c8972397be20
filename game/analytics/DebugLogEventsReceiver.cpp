/*
 * Writes analytics events to the log as readable text, mostly one labelled value per line. The
 * receiver keeps no state: each method builds a message from its arguments and passes it with a
 * label to Log, which adds the markup. The three ad events share AdText and the two level events
 * share LevelText, so a change to either helper alters the output of all the events built on it.
 */
#include <cstdio>

#include "engine/core/Log.h"
#include "game/analytics/EventReceivers.h"

namespace Modules::OrvanePack::Analytics::EventReceivers {

namespace {

// The colour and bold tags act as styling only in a console that understands rich text; elsewhere
// they appear as plain characters. The message starts on its own line, after one space.
void Log(const char* label, const std::string& message) {
  Engine::Log::Info(std::string("<color=darkblue>OrvanePack:<b>") + label + "</b></color>\n " + message);
}

// Spells the flag out, where std::to_string would give 1 or 0.
std::string B(bool v) { return v ? "True" : "False"; }
std::string I(int v) { return std::to_string(v); }
// %g keeps six significant digits and drops trailing zeros: 4.99f prints as 4.99, 2.0f as 2, and
// 1234567 as 1.23457e+06. Even a negative value with an exponent fits easily in 32 characters.
std::string F(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string AdText(const std::string& adType, const std::string& placement, const std::string& result,
                   bool connection) {
  return "AdType: " + adType + "\nPlacement: " + placement + "\nResult: " + result + "\nConnection: " + B(connection);
}

// Builds the seven fields that level start and level finish have in common. It ends without a
// newline, so text appended to it has to begin with one, as the extra fields in OnLevelFinish do.
std::string LevelText(int levelNumber, const std::string& levelName, int levelCount, const std::string& levelDiff,
                      int levelLoop, bool levelRandom, const std::string& levelType) {
  return "LevelNumber: " + I(levelNumber) + "\nLevelName " + levelName + "\nLevelCount: " + I(levelCount) +
         "\nLevelDiff: " + levelDiff + "\nLevelLoop: " + I(levelLoop) + "\nLevelRandom: " + B(levelRandom) +
         "\nLevelType: " + levelType;
}

}  // namespace

void DebugLogEventsReceiver::OnVideoAdsAvailable(const std::string& adType, const std::string& placement,
                                                 const std::string& result, bool connection) {
  Log("VideoAdsAvailable", AdText(adType, placement, result, connection));
}
void DebugLogEventsReceiver::OnVideoAdsStarted(const std::string& adType, const std::string& placement,
                                               const std::string& result, bool connection) {
  Log("VideoAdsStarted", AdText(adType, placement, result, connection));
}
void DebugLogEventsReceiver::OnVideoAdsWatch(const std::string& adType, const std::string& placement,
                                             const std::string& result, bool connection) {
  Log("VideoAdsWatch", AdText(adType, placement, result, connection));
}
// The price passes through F, so the log can show fewer digits than the float holds.
void DebugLogEventsReceiver::OnPaymentSucceed(const std::string& inAppId, const std::string& currency, float price,
                                              const std::string& inappType) {
  Log("PaymentSucceed",
      "InAppID: " + inAppId + "\nCurrecy: " + currency + "\nPrice: " + F(price) + "\nInAppType " + inappType);
}
void DebugLogEventsReceiver::OnRateUs(const std::string& showReason, int rateResult) {
  Log("RateUs", "ShowReason: " + showReason + "\nRateResult" + I(rateResult));
}
void DebugLogEventsReceiver::OnLevelStart(int levelNumber, const std::string& levelName, int levelCount,
                                          const std::string& levelDiff, int levelLoop, bool levelRandom,
                                          const std::string& LevelType) {
  Log("LevelStart", LevelText(levelNumber, levelName, levelCount, levelDiff, levelLoop, levelRandom, LevelType));
}
// The result arrives as text already, so only the three integers need converting before they are
// appended to the shared level fields.
void DebugLogEventsReceiver::OnLevelFinish(int levelNumber, const std::string& levelName, int levelCount,
                                           const std::string& levelDiff, int levelLoop, bool levelRandom,
                                           const std::string& LevelType, const std::string& result, int time,
                                           int progress, int continueForAdCount) {
  Log("LevelFinish", LevelText(levelNumber, levelName, levelCount, levelDiff, levelLoop, levelRandom, LevelType) +
                         "\nResult: " + result + "\nTime: " + I(time) + "\nProgress: " + I(progress) +
                         "\nContinueForAdCount: " + I(continueForAdCount));
}
void DebugLogEventsReceiver::OnTutorial(const std::string& stepName) { Log("Tutorial", "StepName: " + stepName); }
void DebugLogEventsReceiver::OnTechincal(const std::string& stepName, bool firtsStart) {
  Log("Technical", "StepName: " + stepName + "\nFirstStart: " + B(firtsStart));
}
void DebugLogEventsReceiver::OnLevelUp(int level) { Log("LevelUp", "Level: " + I(level)); }
void DebugLogEventsReceiver::OnError(const std::string& type, const std::string& place, const std::string& errorName) {
  Log("Error", "Type: " + type + "\nPlace: " + place + "\n ErrorName: " + errorName);
}
void DebugLogEventsReceiver::OnSkinUnlock(const std::string& skinType, const std::string& skinName,
                                          const std::string& skinRarity, const std::string& unlockType) {
  Log("SkinUnlock", "SkinType: " + skinType + "\nSkinName: " + skinName + "\nSkinRarity: " + skinRarity +
                        "\nUnlockType: " + unlockType);
}

}  // namespace Modules::OrvanePack::Analytics::EventReceivers
