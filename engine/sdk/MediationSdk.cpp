/*
 * Simulates an ad network with timers that run on real seconds, so they go on while a shown ad
 * holds the game clock at zero. Requests only change a unit's state and queue a notification;
 * Update moves the timers, hands the resulting state to the cards and then delivers the queue. A
 * unit goes from idle through loading to ready or failed, and a full-screen ad from ready through
 * showing back to idle. Loads succeed only after initialisation, which itself waits for the
 * consent answer when one is needed. One full-screen ad can show at a time, and the pointer to it
 * also decides whether the clock is frozen.
 */
#include "engine/sdk/MediationSdk.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/sdk/MediationCards.h"

namespace Engine::Sdk {

const char* AdUnitStateName(AdUnitState state) {
  switch (state) {
    case AdUnitState::Idle:
      return "idle";
    case AdUnitState::Loading:
      return "loading";
    case AdUnitState::Ready:
      return "ready";
    case AdUnitState::Showing:
      return "showing";
    case AdUnitState::Failed:
      return "failed";
  }
  return "idle";
}

// Constructor and destructor are defined here because the header only declares MediationCards, and
// the unique_ptr needs the complete type to delete it.
MediationSdk::MediationSdk() : _cards(std::make_unique<MediationCards>()) {}
MediationSdk::~MediationSdk() = default;

void MediationSdk::InitializeSdk() {
  // Repeated calls do nothing until Reset clears the flag.
  if (_initStarted) return;
  _initStarted = true;
  if (_sdkKey.empty()) Log::Warning("MediationSdk: started without an SDK key; ads will not be paid for");
  // While the question is open _initLeft stays negative, so Update has no timer to run down.
  // AnswerConsent starts it.
  if (_settings.AskConsent && PrivacyConsent::Stored() == ConsentAnswer::Unknown) {
    _consentAsking = true;
    Log::Info("MediationSdk: asking for privacy consent");
    return;
  }
  _initLeft = _settings.InitSeconds;
}

void MediationSdk::AnswerConsent(bool accepted) {
  // A second tap, or an answer when no card is up, must not store consent or restart the
  // initialisation timer.
  if (!_consentAsking) return;
  _consentAsking = false;
  PrivacyConsent::Store(accepted ? ConsentAnswer::Accepted : ConsentAnswer::Declined);
  Log::Info(std::string("MediationSdk: privacy consent ") +
            (accepted ? "accepted" : "declined; ads are not personalised"));
  _initLeft = _settings.InitSeconds;
}

// Finds or creates the unit. The format is fixed by the first call for an id; later calls with
// another format get the unit unchanged. References stay valid as more units are added, because a
// std::map does not move its entries, and _showing relies on that.
MediationSdk::Unit& MediationSdk::UnitFor(const std::string& id, AdFormat format) {
  auto [it, added] = _units.try_emplace(id);
  if (added) {
    it->second.Id = id;
    it->second.Format = format;
  }
  return it->second;
}

const MediationSdk::Unit* MediationSdk::Find(const std::string& id) const {
  auto it = _units.find(id);
  return it == _units.end() ? nullptr : &it->second;
}

// Starts a load from idle or failed; in the other states the request is ignored, so asking twice
// does not restart the delay.
void MediationSdk::StartLoad(Unit& unit) {
  if (unit.State == AdUnitState::Loading || unit.State == AdUnitState::Ready || unit.State == AdUnitState::Showing)
    return;
  if (!_initialized) {
    unit.State = AdUnitState::Failed;
    unit.LastError = MediationErrors::NotInitialized;
    // The call runs later from Update, so it takes copies and does not depend on the unit still
    // existing.
    const std::string id = unit.Id;
    const AdFormat format = unit.Format;
    Post([this, id, format] {
      if (format == AdFormat::Interstitial) OnInterstitialLoadFailed.Raise(id, MediationErrors::NotInitialized);
      if (format == AdFormat::Rewarded) OnRewardedLoadFailed.Raise(id, MediationErrors::NotInitialized);
    });
    return;
  }
  unit.State = AdUnitState::Loading;
  unit.LoadLeft = _settings.LoadSeconds;
}

// Decides the outcome of a load whose delay has run out. Forced outcomes are used up first, one
// per finished load whichever unit it belongs to: with {0, 204} the first load fills and the
// second fails with 204. After that the fill rate decides.
void MediationSdk::FinishLoad(Unit& unit) {
  int code = 0;
  if (!_settings.FailureSequence.empty()) {
    code = _settings.FailureSequence.front();
    _settings.FailureSequence.erase(_settings.FailureSequence.begin());
  } else {
    std::uniform_real_distribution<double> roll(0.0, 1.0);
    // The roll lies in [0, 1), so a rate of 1 fills every load and a rate of 0 fills none.
    if (roll(_random) >= _settings.FillRate) code = MediationErrors::NoFill;
  }
  const std::string id = unit.Id;
  if (code == 0) {
    unit.State = AdUnitState::Ready;
    unit.LastError = 0;
    ++unit.Loads;
  } else {
    unit.State = AdUnitState::Failed;
    unit.LastError = code;
  }
  switch (unit.Format) {
    case AdFormat::Interstitial:
      Post([this, id, code] { code == 0 ? OnInterstitialLoaded.Raise(id) : OnInterstitialLoadFailed.Raise(id, code); });
      break;
    case AdFormat::Rewarded:
      Post([this, id, code] { code == 0 ? OnRewardedLoaded.Raise(id) : OnRewardedLoadFailed.Raise(id, code); });
      break;
    case AdFormat::Banner:
      // A failed banner load raises no signal and leaves _bannerLoaded as it was, so a banner that
      // filled earlier stays visible.
      if (code == 0) {
        _bannerLoaded = true;
        _bannerRefreshLeft = _settings.BannerRefreshSeconds;
        ++_bannerLoads;
        Post([this, id] { OnBannerLoaded.Raise(id); });
      }
      break;
  }
}

void MediationSdk::LoadInterstitial(const std::string& unit) { StartLoad(UnitFor(unit, AdFormat::Interstitial)); }
void MediationSdk::LoadRewardedAd(const std::string& unit) { StartLoad(UnitFor(unit, AdFormat::Rewarded)); }

bool MediationSdk::IsInterstitialReady(const std::string& unit) const {
  const Unit* u = Find(unit);
  return u != nullptr && u->Format == AdFormat::Interstitial && u->State == AdUnitState::Ready;
}

bool MediationSdk::IsRewardedAdReady(const std::string& unit) const {
  const Unit* u = Find(unit);
  return u != nullptr && u->Format == AdFormat::Rewarded && u->State == AdUnitState::Ready;
}

void MediationSdk::ShowInterstitial(const std::string& id) {
  Unit& unit = UnitFor(id, AdFormat::Interstitial);
  // When both reasons apply, the ad already on screen decides the code. The failure is queued like
  // every other notification, so the caller does not get it inside this call.
  if (unit.State != AdUnitState::Ready || _showing != nullptr) {
    const int code = _showing != nullptr ? MediationErrors::FullScreenAlreadyShowing : MediationErrors::AdNotReady;
    Post([this, id, code] { OnInterstitialDisplayFailed.Raise(id, code); });
    return;
  }
  Show(unit);
  ++_interstitialsShown;
  Post([this, id] { OnInterstitialDisplayed.Raise(id); });
}

void MediationSdk::ShowRewardedAd(const std::string& id) {
  Unit& unit = UnitFor(id, AdFormat::Rewarded);
  if (unit.State != AdUnitState::Ready || _showing != nullptr) {
    const int code = _showing != nullptr ? MediationErrors::FullScreenAlreadyShowing : MediationErrors::AdNotReady;
    Post([this, id, code] { OnRewardedDisplayFailed.Raise(id, code); });
    return;
  }
  Show(unit);
  ++_rewardedShown;
  Post([this, id] { OnRewardedDisplayed.Raise(id); });
}

// Callers must have checked that the unit is ready and that nothing is showing. A second call
// during an ad would save the frozen scale of 0 as the one to restore.
void MediationSdk::Show(Unit& unit) {
  unit.State = AdUnitState::Showing;
  ++unit.Shows;
  _showing = &unit;
  _shownFor = 0.0;
  _rewardEarned = false;
  FreezeGame(true);
}

// Calls must come in pairs, freeze first: the scale saved by the one is put back by the other, so
// a game running at half speed returns to half speed.
void MediationSdk::FreezeGame(bool freeze) {
  GameClock& clock = Clock();
  if (freeze) {
    _savedTimeScale = clock.TimeScale();
    clock.SetTimeScale(0.0);
  } else {
    clock.SetTimeScale(_savedTimeScale);
  }
}

bool MediationSdk::CloseButtonVisible() const {
  return _showing != nullptr && _shownFor >= _settings.CloseButtonSeconds;
}

double MediationSdk::CountdownLeft() const {
  if (_showing == nullptr) return 0.0;
  // By default a rewarded ad counts from 6 and an interstitial from 3, so after 2 seconds they
  // have 4 and 1 left. The larger of the two times is used, so the reward countdown does not end
  // before the close button is due.
  const double total = _showing->Format == AdFormat::Rewarded && !_rewardEarned
                           ? std::max(_settings.RewardedSeconds, _settings.CloseButtonSeconds)
                           : _settings.CloseButtonSeconds;
  return std::max(0.0, total - _shownFor);
}

void MediationSdk::CloseAd() {
  // This also guarantees that _showing is set below. A rewarded ad can be closed from 3 seconds by
  // default, before the 6 that earn the reward; then only the hidden notification follows.
  if (!CloseButtonVisible()) return;
  Unit& unit = *_showing;
  _showing = nullptr;
  // A shown ad is used up: the unit needs a new load before it can show again.
  unit.State = AdUnitState::Idle;
  FreezeGame(false);
  const std::string id = unit.Id;
  if (unit.Format == AdFormat::Rewarded) {
    Post([this, id] { OnRewardedHidden.Raise(id); });
  } else {
    Post([this, id] { OnInterstitialHidden.Raise(id); });
  }
}

void MediationSdk::ClickAd() {
  // A click only reports itself; the ad stays up and its timers go on.
  if (_showing == nullptr) return;
  const std::string id = _showing->Id;
  Log::Info("MediationSdk: ad " + id + " clicked");
  if (_showing->Format == AdFormat::Rewarded) {
    Post([this, id] { OnRewardedClicked.Raise(id); });
  } else {
    Post([this, id] { OnInterstitialClicked.Raise(id); });
  }
}

void MediationSdk::CreateBanner(const std::string& unit, BannerPosition) {
  _bannerUnit = unit;
  _bannerCreated = true;
  Unit& u = UnitFor(unit, AdFormat::Banner);
  // Before initialisation the banner is only remembered, and the end of Update starts its load
  // once the SDK is ready.
  if (_initialized) StartLoad(u);
}

void MediationSdk::SetBannerBackgroundColor(const std::string&, Color color) { _bannerColor = color; }
void MediationSdk::ShowBanner(const std::string& unit) {
  // Only the unit created last can be shown or hidden. Showing it before it has loaded is
  // remembered, and the bar appears when the load fills.
  if (unit == _bannerUnit) _bannerShown = true;
}
void MediationSdk::HideBanner(const std::string& unit) {
  if (unit == _bannerUnit) _bannerShown = false;
}

void MediationSdk::ShowMediationDebugger() { _debuggerShowing = true; }

std::vector<AdUnitInfo> MediationSdk::Units() const {
  std::vector<AdUnitInfo> out;
  // Each entry is copied as its AdUnitInfo part, without the load timer, in the order of the ids.
  for (const auto& [id, unit] : _units) out.push_back(unit);
  return out;
}

void MediationSdk::Update(Scene* scene, double realDelta) {
  // A negative value means that no timer runs. Zero still counts, so an InitSeconds of 0
  // initialises on the next Update.
  if (_initLeft >= 0.0) {
    _initLeft -= realDelta;
    if (_initLeft <= 0.0) {
      _initLeft = -1.0;
      _initialized = true;
      Log::Info("MediationSdk: initialised");
      Post([this] { OnSdkInitialized.Raise(); });
    }
  }
  // FinishLoad queues its signals instead of raising them, so no listener can add units while this
  // loop walks the map.
  for (auto& [id, unit] : _units) {
    if (unit.State != AdUnitState::Loading) continue;
    unit.LoadLeft -= realDelta;
    if (unit.LoadLeft <= 0.0) FinishLoad(unit);
  }
  // The refresh timer stands still while the banner is hidden.
  if (_bannerCreated && _bannerShown && _bannerLoaded && _initialized) {
    _bannerRefreshLeft -= realDelta;
    if (_bannerRefreshLeft <= 0.0) {
      _bannerRefreshLeft = _settings.BannerRefreshSeconds;
      Unit& banner = UnitFor(_bannerUnit, AdFormat::Banner);
      // StartLoad would refuse a ready unit, so it is set to idle first. _bannerLoaded stays true,
      // which keeps the old banner on screen during the reload.
      banner.State = AdUnitState::Idle;
      StartLoad(banner);
    }
  }
  if (_showing != nullptr) {
    _shownFor += realDelta;
    // The flag makes the reward a single event, given when the time is reached and not when the ad
    // closes.
    if (_showing->Format == AdFormat::Rewarded && !_rewardEarned && _shownFor >= _settings.RewardedSeconds) {
      _rewardEarned = true;
      const std::string id = _showing->Id;
      Post([this, id] { OnRewardReceived.Raise(id, "coins", 1); });
    }
  }
  if (scene != nullptr) {
    MediationCards::View view;
    view.Consent = _consentAsking;
    view.Ad = _showing != nullptr;
    view.Rewarded = _showing != nullptr && _showing->Format == AdFormat::Rewarded;
    view.RewardEarned = _rewardEarned;
    view.CloseVisible = CloseButtonVisible();
    view.Countdown = CountdownLeft();
    view.NonPersonalised = NonPersonalised();
    view.Banner = _bannerCreated && _bannerShown && _bannerLoaded;
    view.BannerColor = _bannerColor;
    view.Debugger = _debuggerShowing;
    // The text is put together only while the screen is open, to spare the work on other frames.
    if (_debuggerShowing) {
      view.DebugText = std::string("SDK key: ") + (_sdkKey.empty() ? "missing" : "set") +
                       "\nInitialised: " + (_initialized ? "yes" : "no") + "\nConsent: " +
                       (PrivacyConsent::Stored() == ConsentAnswer::Accepted   ? "accepted"
                        : PrivacyConsent::Stored() == ConsentAnswer::Declined ? "declined"
                                                                              : "not asked") +
                       "\n";
      for (const auto& [id, unit] : _units) {
        // Indexed by the enum's value, so the names must stay in the order of AdFormat.
        static const char* kFormats[] = {"Interstitial", "Rewarded", "Banner"};
        view.DebugText += std::string("\n") + kFormats[static_cast<int>(unit.Format)] + "  " + id + ": " +
                          AdUnitStateName(unit.State);
        if (unit.State == AdUnitState::Failed) view.DebugText += " (" + std::to_string(unit.LastError) + ")";
      }
    }
    _cards->Sync(*scene, view, *this);
  }
  // Notifications last, so what they start is seen by the next frame's timers.
  auto due = std::move(_due);
  // A moved-from vector has no promised content, so it is emptied before use. Listeners may queue
  // new calls during the loop; those land in _due and wait for the next Update, leaving the list
  // being walked untouched.
  _due.clear();
  for (auto& call : due) call();
  // Runs after the notifications, so a banner created by a listener of OnSdkInitialized, or before
  // initialisation, is loading by the end of this same Update.
  if (_initialized && _bannerCreated) {
    Unit& banner = UnitFor(_bannerUnit, AdFormat::Banner);
    if (banner.State == AdUnitState::Idle && !_bannerLoaded) StartLoad(banner);
  }
}

void MediationSdk::Reset() {
  // Must come before _showing is cleared, as that pointer is the only sign that the clock is
  // frozen. The stored consent answer is not touched, so a new run does not ask again.
  if (_showing != nullptr) FreezeGame(false);
  _cards = std::make_unique<MediationCards>();
  _settings = {};
  _sdkKey.clear();
  _units.clear();
  // Undelivered notifications are dropped, so none from the old run reaches listeners of the new
  // one.
  _due.clear();
  // The same seed as at construction, so each run gets the same series of fill rolls.
  _random.seed(20261224u);
  _showing = nullptr;
  _shownFor = 0.0;
  _rewardEarned = false;
  _initLeft = -1.0;
  _initStarted = _initialized = _consentAsking = _debuggerShowing = false;
  _bannerUnit.clear();
  _bannerCreated = _bannerLoaded = _bannerShown = false;
  _bannerRefreshLeft = 0.0;
  _interstitialsShown = _rewardedShown = _bannerLoads = 0;
  OnSdkInitialized.Clear();
  OnBannerLoaded.Clear();
  OnInterstitialLoaded.Clear();
  OnInterstitialLoadFailed.Clear();
  OnInterstitialDisplayFailed.Clear();
  OnInterstitialDisplayed.Clear();
  OnInterstitialClicked.Clear();
  OnInterstitialHidden.Clear();
  OnRewardedLoaded.Clear();
  OnRewardedLoadFailed.Clear();
  OnRewardedDisplayFailed.Clear();
  OnRewardedDisplayed.Clear();
  OnRewardedClicked.Clear();
  OnRewardedHidden.Clear();
  OnRewardReceived.Clear();
}

MediationSdk& Mediation() {
  static MediationSdk sdk;
  return sdk;
}

}  // namespace Engine::Sdk
