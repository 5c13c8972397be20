// The ad-mediation SDK: a local ad network behind the operations a phone's
// mediation SDK offers. It is started with a key, asks for privacy consent on
// the first start (a card: accept or decline) and only then reports itself
// initialised. Ad units load after a delay and fill or fail with an error code
// (fill rate and a failure sequence are settings, so tests can force failures).
// A shown ad is a real full-screen card over the game, drawn through the UI
// layer: an "AD" badge, a countdown and a close button that appears after a few
// seconds; a rewarded ad grants its reward only when watched to the end; a tap
// on the card is a click. While an ad shows the game clock stands still and the
// card takes every pointer. The banner is a black bar at the bottom centre.
// Every notification is delivered on the main thread, from Update.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sdk/Consent.h"
#include "engine/sdk/SdkSignal.h"

namespace Engine {
class Scene;
}

namespace Engine::Sdk {

class MediationCards;

struct MediationSettings {
  double InitSeconds = 0.4;          // real seconds from the start (or the consent answer) to initialised
  double LoadSeconds = 1.5;          // real seconds an ad unit takes to load
  double FillRate = 1.0;             // chance that a load fills, 0..1
  std::vector<int> FailureSequence;  // outcomes of the next loads in order: 0 fills, else that error code
  double CloseButtonSeconds = 3.0;   // an interstitial's close button appears after this long
  double RewardedSeconds = 6.0;      // a rewarded ad must be watched this long for its reward
  double BannerRefreshSeconds = 30.0;
  bool AskConsent = true;  // show the consent card while no answer is stored
};

enum class AdFormat { Interstitial, Rewarded, Banner };
enum class AdUnitState { Idle, Loading, Ready, Showing, Failed };
enum class BannerPosition { BottomCenter, TopCenter };

const char* AdUnitStateName(AdUnitState state);

// Error codes the network reports.
namespace MediationErrors {
inline constexpr int NoFill = 204;
inline constexpr int NotInitialized = -5001;
inline constexpr int AdNotReady = -24;
inline constexpr int FullScreenAlreadyShowing = -23;
}  // namespace MediationErrors

struct AdUnitInfo {
  std::string Id;
  AdFormat Format = AdFormat::Interstitial;
  AdUnitState State = AdUnitState::Idle;
  int LastError = 0;
  int Loads = 0;  // loads that filled
  int Shows = 0;
};

class MediationSdk {
 public:
  MediationSdk();
  ~MediationSdk();

  void SetSettings(MediationSettings settings) { _settings = std::move(settings); }
  const MediationSettings& Settings() const { return _settings; }

  void SetSdkKey(std::string key) { _sdkKey = std::move(key); }
  const std::string& SdkKey() const { return _sdkKey; }
  // Starts initialisation (consent first, when it was never given).
  void InitializeSdk();
  bool IsInitialized() const { return _initialized; }
  SdkSignal<> OnSdkInitialized;

  // Ads of a player who declined consent are not personalised.
  bool NonPersonalised() const { return PrivacyConsent::Stored() != ConsentAnswer::Accepted; }

  // Banner.
  void CreateBanner(const std::string& unit, BannerPosition position);
  void SetBannerBackgroundColor(const std::string& unit, Color color);
  void ShowBanner(const std::string& unit);
  void HideBanner(const std::string& unit);
  bool IsBannerShowing() const { return _bannerShown && _bannerLoaded; }
  SdkSignal<const std::string&> OnBannerLoaded;

  // Interstitials.
  void LoadInterstitial(const std::string& unit);
  bool IsInterstitialReady(const std::string& unit) const;
  void ShowInterstitial(const std::string& unit);
  SdkSignal<const std::string&> OnInterstitialLoaded;
  SdkSignal<const std::string&, int> OnInterstitialLoadFailed;
  SdkSignal<const std::string&, int> OnInterstitialDisplayFailed;
  SdkSignal<const std::string&> OnInterstitialDisplayed;
  SdkSignal<const std::string&> OnInterstitialClicked;
  SdkSignal<const std::string&> OnInterstitialHidden;

  // Rewarded ads.
  void LoadRewardedAd(const std::string& unit);
  bool IsRewardedAdReady(const std::string& unit) const;
  void ShowRewardedAd(const std::string& unit);
  SdkSignal<const std::string&> OnRewardedLoaded;
  SdkSignal<const std::string&, int> OnRewardedLoadFailed;
  SdkSignal<const std::string&, int> OnRewardedDisplayFailed;
  SdkSignal<const std::string&> OnRewardedDisplayed;
  SdkSignal<const std::string&> OnRewardedClicked;
  SdkSignal<const std::string&> OnRewardedHidden;
  SdkSignal<const std::string&, const std::string&, int> OnRewardReceived;  // unit, label, amount

  // The SDK's own test screen: every unit with its state.
  void ShowMediationDebugger();

  // Main loop: timers on real seconds, the cards in `scene`, then the due notifications.
  void Update(Scene* scene, double realDelta);

  // What the cards show, for the cards themselves, the bot and tests.
  bool ConsentCardShowing() const { return _consentAsking; }
  bool FullScreenShowing() const { return _showing != nullptr; }
  bool DebuggerShowing() const { return _debuggerShowing; }
  // A full-screen card is up (consent, an ad, the test screen): the game gets no pointer.
  bool TakesPointer() const { return _consentAsking || _showing != nullptr || _debuggerShowing; }
  bool CloseButtonVisible() const;
  // Seconds left on the card's countdown (close for interstitials, reward for rewarded).
  double CountdownLeft() const;
  const AdUnitInfo* ShowingUnit() const { return _showing; }
  std::vector<AdUnitInfo> Units() const;

  // The cards' buttons.
  void AnswerConsent(bool accepted);
  void CloseAd();
  void ClickAd();
  void CloseDebugger() { _debuggerShowing = false; }

  // Counts for the run's report.
  int InterstitialsShown() const { return _interstitialsShown; }
  int RewardedShown() const { return _rewardedShown; }
  int BannerLoads() const { return _bannerLoads; }

  // Forgets everything (a new run in the same process).
  void Reset();

 private:
  struct Unit : AdUnitInfo {
    double LoadLeft = 0.0;
  };
  Unit& UnitFor(const std::string& id, AdFormat format);
  const Unit* Find(const std::string& id) const;
  void StartLoad(Unit& unit);
  void FinishLoad(Unit& unit);
  void Show(Unit& unit);
  void Post(std::function<void()> call) { _due.push_back(std::move(call)); }
  void FreezeGame(bool freeze);

  MediationSettings _settings;
  std::string _sdkKey;
  std::map<std::string, Unit> _units;
  std::vector<std::function<void()>> _due;
  std::mt19937 _random{20261224u};
  std::unique_ptr<MediationCards> _cards;
  Unit* _showing = nullptr;
  double _shownFor = 0.0;
  bool _rewardEarned = false;
  double _savedTimeScale = 1.0;
  double _initLeft = -1.0;
  bool _initStarted = false;
  bool _initialized = false;
  bool _consentAsking = false;
  bool _debuggerShowing = false;
  std::string _bannerUnit;
  bool _bannerCreated = false;
  bool _bannerLoaded = false;
  bool _bannerShown = false;
  double _bannerRefreshLeft = 0.0;
  Color _bannerColor{0.0f, 0.0f, 0.0f, 1.0f};
  int _interstitialsShown = 0;
  int _rewardedShown = 0;
  int _bannerLoads = 0;
};

// The engine's one mediation SDK.
MediationSdk& Mediation();

}  // namespace Engine::Sdk
