/*
 * Runs the ad cycle between the mediation SDK and the game. Init hands over settings and key, and
 * the SDK's initialised signal then sets up each ad format whose unit set is marked active. From
 * there the callbacks keep things moving: a failed load is retried after a growing delay, and a
 * dismissed or undisplayable ad is followed by a new load request. Outcomes are written to the
 * static AdsStateData and then sent through the analytics service, which reads that record, so
 * each Record must come before its send. A removal is stored for each SDK subscription because the
 * callbacks can outlive this object.
 */
#include "game/ads/OrvaneMediationAdsProvider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/sdk/MediationSdk.h"
#include "engine/ui/Button.h"
#include "game/analytics/StateData.h"

namespace Modules::OrvanePack::Ads {

using Engine::Sdk::Mediation;
using StateData::AdsStateData;

namespace {
// Lets Units() return a reference when there is no unit set. The function-local static lives until
// program exit, so the reference stays valid.
const OrvaneMediationPlatformIDs& NoUnits() {
  static const OrvaneMediationPlatformIDs none;
  return none;
}
}  // namespace

OrvaneMediationAdsProvider::~OrvaneMediationAdsProvider() { Unsubscribe(); }

// Clamping to 0..4 happens before the power: attempt 3 gives 8 seconds, attempts 4 and 9 both give
// 16, and zero or a negative attempt gives 1.
double OrvaneMediationAdsProvider::RetryDelay(int attempt) { return std::pow(2.0, std::min(4, std::max(0, attempt))); }

const OrvaneMediationPlatformIDs& OrvaneMediationAdsProvider::Units() const {
  return _adUnitsInfo ? *_adUnitsInfo : NoUnits();
}

// Empties the list after running it, so a second call, such as the destructor's after a repeated
// Init, does not remove a token twice.
void OrvaneMediationAdsProvider::Unsubscribe() {
  for (auto& undo : _unsubscribe) undo();
  _unsubscribe.clear();
}

void OrvaneMediationAdsProvider::Init(std::shared_ptr<const OrvaneMediationAdsConfig> adsConfig,
                                      std::shared_ptr<Analytics::IAnalyticsService> analytics) {
  // Old callbacks go first; otherwise a second Init would leave two sets, and one ad would be
  // reported twice.
  Unsubscribe();
  _adsConfig = std::move(adsConfig);
  _analytics = std::move(analytics);
  _adUnitsInfo = _adsConfig ? _adsConfig->AndroidAdUnits.Target : nullptr;
  Engine::Sdk::MediationSdk& sdk = Mediation();
  if (_adsConfig) {
    Engine::Sdk::MediationSettings settings;
    settings.LoadSeconds = _adsConfig->NetworkLoadSeconds;
    settings.FillRate = _adsConfig->NetworkFillRate;
    settings.FailureSequence = _adsConfig->NetworkFailureSequence;
    settings.CloseButtonSeconds = _adsConfig->NetworkCloseButtonSeconds;
    settings.AskConsent = _adsConfig->NetworkAskConsent;
    sdk.SetSettings(settings);
  }
  // Settings, handler and key are all in place before InitializeSdk, so an initialisation that
  // reports back at once still finds them.
  const uint64_t token = sdk.OnSdkInitialized.Add([this] { OnSdkInitialized(); });
  _unsubscribe.push_back([token] { Mediation().OnSdkInitialized.Remove(token); });
  sdk.SetSdkKey(_adsConfig ? _adsConfig->MediationSdkKey : std::string());
  sdk.InitializeSdk();
}

void OrvaneMediationAdsProvider::OnSdkInitialized() {
  Engine::Log::Info("OrvaneMediationAdsProvider: mediation SDK initialised");
  if (Units().BannerActive) SetUpBanner();
  if (Units().InterstitialActive) SetUpInterstitials();
  if (Units().RewardedActive) SetUpRewarded();
}

// Both fields are static and shared by the three ad formats. The next Record overwrites them, so
// the matching send has to follow directly.
void OrvaneMediationAdsProvider::Record(AdTypes type, AdResults result) {
  AdsStateData::AdType = type;
  AdsStateData::Result = result;
}

// The counter comes in by reference so that interstitial and rewarded failures back off
// separately. It is raised before the delay is worked out: the first failure moves it from 0 to 1
// and waits 2 seconds, the second waits 4. The matching loaded callback puts it back to 0.
void OrvaneMediationAdsProvider::Retry(int& attempts, void (OrvaneMediationAdsProvider::*load)()) {
  ++attempts;
  Engine::Invoke(*this, load, RetryDelay(attempts));
}

void OrvaneMediationAdsProvider::SetUpBanner() {
  Engine::Sdk::MediationSdk& sdk = Mediation();
  const std::string unit = Units().BannerAdUnitID;
  sdk.CreateBanner(unit, Engine::Sdk::BannerPosition::BottomCenter);
  sdk.SetBannerBackgroundColor(unit, Engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
  // Loading is the only banner event handled here, so each successful load is reported as a watch.
  const uint64_t token = sdk.OnBannerLoaded.Add([this](const std::string&) {
    Record(AdTypes::Banner, AdResults::Watched);
    _analytics->SendAdWatchEvent();
  });
  _unsubscribe.push_back([token] { Mediation().OnBannerLoaded.Remove(token); });
  // Opens the gate in SetBanner, which ignores requests made before the banner has been created.
  bannerInitalized = true;
  if (_adsConfig && _adsConfig->ShowBannerByDefault) sdk.ShowBanner(unit);
}

void OrvaneMediationAdsProvider::SetUpInterstitials() {
  Engine::Sdk::MediationSdk& sdk = Mediation();
  // Adds a callback and stores its removal in one step. The signal is captured by reference
  // because it belongs to the SDK object, while the token is a local and must be copied.
  auto add = [this](auto& signal, auto callback) {
    const uint64_t token = signal.Add(std::move(callback));
    _unsubscribe.push_back([&signal, token] { signal.Remove(token); });
  };
  add(sdk.OnInterstitialLoaded, [this](const std::string&) {
    Engine::Log::Info("Interstitial loaded");
    interstitialRetryAttempt = 0;
  });
  add(sdk.OnInterstitialLoadFailed, [this](const std::string&, int code) {
    Engine::Log::Info("Interstitial failed to load with error code: " + std::to_string(code));
    Retry(interstitialRetryAttempt, &OrvaneMediationAdsProvider::LoadInterstitial);
  });
  // The failure goes out as a started event with the canceled result, and the next load is
  // requested without the retry delay.
  add(sdk.OnInterstitialDisplayFailed, [this](const std::string&, int code) {
    Record(AdTypes::Interstitial, AdResults::Canceled);
    _analytics->SendAdStartedEvent();
    Engine::Log::Info("Interstitial failed to display with error code: " + std::to_string(code));
    LoadInterstitial();
  });
  // Start and watch are both reported at dismissal. The second Record must wait until the first
  // send has read the shared fields.
  add(sdk.OnInterstitialHidden, [this](const std::string&) {
    Engine::Log::Info("Interstitial dismissed");
    Record(AdTypes::Interstitial, AdResults::Start);
    _analytics->SendAdStartedEvent();
    Record(AdTypes::Interstitial, AdResults::Watched);
    _analytics->SendAdWatchEvent();
    LoadInterstitial();
    OnShowInerstitialAd.Raise();
  });
  // Requested after the handlers are added, so the result of the first load is not missed.
  LoadInterstitial();
}

void OrvaneMediationAdsProvider::SetUpRewarded() {
  Engine::Sdk::MediationSdk& sdk = Mediation();
  auto add = [this](auto& signal, auto callback) {
    const uint64_t token = signal.Add(std::move(callback));
    _unsubscribe.push_back([&signal, token] { signal.Remove(token); });
  };
  add(sdk.OnRewardedLoaded, [this](const std::string&) {
    Engine::Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
  });
  add(sdk.OnRewardedLoadFailed, [this](const std::string&, int code) {
    Engine::Log::Info("Rewarded ad failed to load with error code: " + std::to_string(code));
    Retry(rewardedRetryAttempt, &OrvaneMediationAdsProvider::LoadRewardedAd);
  });
  add(sdk.OnRewardedDisplayFailed, [this](const std::string&, int code) {
    Record(AdTypes::Rewarded, AdResults::Canceled);
    _analytics->SendAdStartedEvent();
    Engine::Log::Info("Rewarded ad failed to display with error code: " + std::to_string(code));
    LoadRewardedAd();
  });
  // Here the start is reported when the ad appears, unlike interstitials, which report it on
  // dismissal.
  add(sdk.OnRewardedDisplayed, [this](const std::string&) {
    Record(AdTypes::Rewarded, AdResults::Start);
    _analytics->SendAdStartedEvent();
    Engine::Log::Info("Rewarded ad displayed");
  });
  add(sdk.OnRewardedClicked, [](const std::string&) { Engine::Log::Info("Rewarded ad clicked"); });
  add(sdk.OnRewardedHidden, [this](const std::string&) {
    Engine::Log::Info("Rewarded ad dismissed");
    Record(AdTypes::Rewarded, AdResults::Canceled);
    if (!receivedReward) _analytics->SendAdWatchEvent();
    LoadRewardedAd();
  });
  add(sdk.OnRewardReceived, [this](const std::string&, const std::string&, int) {
    receivedReward = true;
    // Listeners run before Record, so an availability check made by one of them cannot overwrite
    // the result that the send below reads.
    OnShowRewardedAd.Raise(true);
    Record(AdTypes::Rewarded, AdResults::Watched);
    _analytics->SendAdWatchEvent();
    Engine::Log::Info("Rewarded ad received reward");
  });
  LoadRewardedAd();
}

// The delayed retry also ends up here, so the active flag is checked on each request and not just
// at setup.
void OrvaneMediationAdsProvider::LoadInterstitial() {
  if (Units().InterstitialActive) Mediation().LoadInterstitial(Units().InterstitialAdUnitID);
}

void OrvaneMediationAdsProvider::LoadRewardedAd() {
  if (Units().RewardedActive) Mediation().LoadRewardedAd(Units().RewardedAdUnitID);
}

// Asking has a side effect: an availability event is sent whether or not an ad is ready. An
// inactive format is reported as not available without querying the SDK.
bool OrvaneMediationAdsProvider::InterstitialAvailable() {
  const bool ready = Units().InterstitialActive && Mediation().IsInterstitialReady(Units().InterstitialAdUnitID);
  Record(AdTypes::Interstitial, ready ? AdResults::Sucess : AdResults::NotAvailable);
  if (_analytics) _analytics->SendAdAvailableEvent();
  return ready;
}

bool OrvaneMediationAdsProvider::RewardedAvailable() {
  const bool ready = Units().RewardedActive && Mediation().IsRewardedAdReady(Units().RewardedAdUnitID);
  Record(AdTypes::Rewarded, ready ? AdResults::Sucess : AdResults::NotAvailable);
  if (_analytics) _analytics->SendAdAvailableEvent();
  return ready;
}

// Does nothing when no ad is ready. Nothing is reported here either; the display-failed and hidden
// callbacks do that.
void OrvaneMediationAdsProvider::ShowInterstitial() {
  if (Mediation().IsInterstitialReady(Units().InterstitialAdUnitID))
    Mediation().ShowInterstitial(Units().InterstitialAdUnitID);
}

void OrvaneMediationAdsProvider::ShowRewarded() {
  if (Mediation().IsRewardedAdReady(Units().RewardedAdUnitID)) {
    Mediation().ShowRewardedAd(Units().RewardedAdUnitID);
    receivedReward = false;
  }
}

void OrvaneMediationAdsProvider::SetBanner(bool active) {
  if (!bannerInitalized) return;
  if (active) {
    Mediation().ShowBanner(Units().BannerAdUnitID);
  } else {
    Mediation().HideBanner(Units().BannerAdUnitID);
  }
}

// An unset button handle is skipped. The listener captures nothing, so it does not depend on this
// component staying alive.
void MediationDebuggerCallButton::Awake() {
  if (Engine::Ui::Button* button = _targetButton.Get()) {
    button->AddListener([] { Mediation().ShowMediationDebugger(); });
  }
}

}  // namespace Modules::OrvanePack::Ads
