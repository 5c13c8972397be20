// The local ad network: consent before initialisation, loads that fill or fail
// as the settings say, full-screen ads that freeze the game clock and close only
// once their button shows (through the real UI pointer path), rewards only for
// a rewarded ad watched to the end, and the banner and social SDK.
#include "engine/sdk/MediationSdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/MediationCards.h"
#include "engine/sdk/Social.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"

namespace Engine::Sdk {
namespace {

// The step that Run hands to the SDK, in seconds.
constexpr double kFrame = 1.0 / 60.0;

// Sets up a scene for the cards around the SDK object that Mediation() returns. The fixture
// doesn't own that object or the global Clock(), so both are put back before and after each test.
// The usual path is StartAccepted, a load, Run until it is reported, then a show call and Tap or
// CloseAd.
class Network : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new in-memory store, so a consent answer from one test can't decide the next.
    Prefs::Install(PrefsStore::InMemory());
    sdk.Reset();
    sdk.SetSdkKey("test-key");
    Clock().SetTimeScale(1.0);
  }
  void TearDown() override {
    sdk.Reset();
    // A test that ends while an ad is up would otherwise leave the shared clock frozen for the
    // tests after it.
    Clock().SetTimeScale(1.0);
    Prefs::Install(PrefsStore::InMemory());
  }
  // Runs the SDK for `seconds` of real time, frame by frame, with the cards in the scene.
  void Run(double seconds) {
    // The small margin absorbs rounding in the repeated sum, which could otherwise add a frame:
    // Run(kFrame) is one frame and Run(0.2) is twelve.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) {
      // The step is passed in and not read from Clock(), so ads keep counting while they hold that
      // clock at zero.
      sdk.Update(&scene, kFrame);
      scene.EndOfFrame();
    }
  }
  void StartAccepted(MediationSettings settings = {}) {
    // The answer is stored before initialising, so no consent card holds up the start.
    PrivacyConsent::Store(ConsentAnswer::Accepted);
    sdk.SetSettings(settings);
    sdk.InitializeSdk();
    Run(settings.InitSeconds + kFrame);
    ASSERT_TRUE(sdk.IsInitialized());
  }
  // A press and release at the centre of a card's widget, as the player's finger.
  bool Tap(const char* card, const char* path) {
    Ui::UiInput ui;
    const Vec2 screen(540.0f, 960.0f);
    ui.Dispatch(scene, screen, false, false, false, Vec2(0.0f));  // lays the cards out
    SceneObject* root = scene.FindObject(card);
    SceneObject* widget = root == nullptr ? nullptr : root->Find(path);
    // A missing card, a missing widget and a hidden one all give false, which lets a test check
    // that a button can't be pressed yet.
    if (widget == nullptr || !widget->ActiveInHierarchy()) return false;
    const Vec2 at = widget->GetComponent<Ui::RectTransform>()->ScreenRect().Center();
    // Press and release go through the same UiInput and position, so that they count as one click.
    ui.Dispatch(scene, screen, true, true, false, at);
    ui.Dispatch(scene, screen, false, false, true, at);
    return true;
  }

  // Declared before the scene that is built on it. It is separate from the global Clock() that
  // full-screen ads freeze.
  GameClock sceneClock;
  Scene scene{sceneClock};
  MediationSdk& sdk = Mediation();
};

TEST_F(Network, TheFirstStartAsksForConsentStoresTheAnswerAndOnlyThenInitialises) {
  int initialised = 0;
  sdk.OnSdkInitialized.Add([&] { ++initialised; });
  sdk.InitializeSdk();
  // Without an answer, waiting does not start the SDK.
  Run(2.0);
  EXPECT_TRUE(sdk.ConsentCardShowing());
  EXPECT_FALSE(sdk.IsInitialized());
  ASSERT_NE(scene.FindObject("OrvaneConsentCard"), nullptr);
  ASSERT_TRUE(Tap("OrvaneConsentCard", "Card/Decline"));
  EXPECT_EQ(PrivacyConsent::Stored(), ConsentAnswer::Declined);
  EXPECT_TRUE(sdk.NonPersonalised());
  Run(1.0);
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(scene.FindObject("OrvaneConsentCard"), nullptr) << "the card is gone with the answer";

  sdk.Reset();  // the next start of the game: the answer is kept, nothing is asked
  // The key is given again after Reset, as at a real start.
  sdk.SetSdkKey("test-key");
  sdk.InitializeSdk();
  EXPECT_FALSE(sdk.ConsentCardShowing());
}

TEST_F(Network, LoadsFollowTheFailureSequenceThenTheFillRateAndReportOnTheMainLoop) {
  MediationSettings settings;
  settings.LoadSeconds = 0.5;
  settings.FailureSequence = {204, -1009, 0};
  StartAccepted(settings);
  std::vector<std::string> heard;
  sdk.OnInterstitialLoaded.Add([&](const std::string& u) { heard.push_back("loaded " + u); });
  sdk.OnInterstitialLoadFailed.Add(
      [&](const std::string& u, int code) { heard.push_back("failed " + u + " " + std::to_string(code)); });
  // Each pass lasts 0.6 s against a load time of 0.5 s, so its result arrives between the two Run
  // calls. Passes 0 to 2 take 204, -1009 and 0 from the sequence, where 0 is a successful load.
  // Pass 3 finds the unit ready and adds nothing, so three entries remain.
  for (int i = 0; i < 4; ++i) {
    sdk.LoadInterstitial("int");
    Run(0.4);
    EXPECT_EQ(heard.size(), static_cast<size_t>(i)) << "a load takes its time";
    Run(0.2);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"failed int 204", "failed int -1009", "loaded int"}))
      << "a ready unit does not load again";
  EXPECT_TRUE(sdk.IsInterstitialReady("int"));
}

TEST_F(Network, AnInterstitialFreezesTheGameClockAndClosesOnlyOnceItsButtonShows) {
  MediationSettings settings;
  settings.LoadSeconds = 0.1;
  settings.CloseButtonSeconds = 3.0;
  StartAccepted(settings);
  std::vector<std::string> heard;
  sdk.OnInterstitialDisplayed.Add([&](const std::string&) { heard.push_back("displayed"); });
  sdk.OnInterstitialClicked.Add([&](const std::string&) { heard.push_back("clicked"); });
  sdk.OnInterstitialHidden.Add([&](const std::string&) { heard.push_back("hidden"); });
  sdk.LoadInterstitial("int");
  Run(0.2);
  sdk.ShowInterstitial("int");
  // The clock stops within the show call, before any update runs.
  EXPECT_EQ(Clock().TimeScale(), 0.0);
  Run(1.0);
  EXPECT_FALSE(Tap("OrvaneAdCard", "Backdrop/Close")) << "no close button yet";
  // Clicking the ad is reported but doesn't close it, so the close button is still needed.
  ASSERT_TRUE(Tap("OrvaneAdCard", "Backdrop/Creative"));
  // Brings the time on screen to about 3.1 s, just past the 3 s at which the button appears.
  Run(2.1);
  ASSERT_TRUE(sdk.CloseButtonVisible());
  ASSERT_TRUE(Tap("OrvaneAdCard", "Backdrop/Close"));
  Run(kFrame);
  EXPECT_EQ(heard, (std::vector<std::string>{"displayed", "clicked", "hidden"}));
  EXPECT_EQ(Clock().TimeScale(), 1.0);
  EXPECT_FALSE(sdk.IsInterstitialReady("int")) << "a shown ad is used up";
  EXPECT_EQ(scene.FindObject("OrvaneAdCard"), nullptr);
  EXPECT_EQ(sdk.InterstitialsShown(), 1);
}

TEST_F(Network, ARewardedAdGrantsItsRewardOnlyWhenWatchedToTheEnd) {
  MediationSettings settings;
  settings.LoadSeconds = 0.1;
  settings.CloseButtonSeconds = 2.0;
  settings.RewardedSeconds = 5.0;
  StartAccepted(settings);
  std::vector<std::string> heard;
  sdk.OnRewardReceived.Add([&](const std::string&, const std::string&, int) { heard.push_back("reward"); });
  sdk.OnRewardedHidden.Add([&](const std::string&) { heard.push_back("hidden"); });
  // 2.5 s is past the close button at 2 s but short of the 5 s length, so that ad just hides. 5.5
  // s covers the whole ad, and its reward comes before the hidden event.
  for (double watch : {2.5, 5.5}) {
    // Loaded again in each pass, because showing an ad uses it up.
    sdk.LoadRewardedAd("rew");
    Run(0.2);
    sdk.ShowRewardedAd("rew");
    Run(watch);
    sdk.CloseAd();
    Run(kFrame);
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden", "reward", "hidden"}));
}

TEST_F(Network, ShowingWhatIsNotReadyFailsToDisplayWithItsCode) {
  StartAccepted();
  std::vector<int> codes;
  sdk.OnInterstitialDisplayFailed.Add([&](const std::string&, int code) { codes.push_back(code); });
  sdk.ShowInterstitial("nothing");
  Run(kFrame);
  EXPECT_EQ(codes, std::vector<int>{MediationErrors::AdNotReady});
  EXPECT_FALSE(sdk.FullScreenShowing());
}

TEST_F(Network, TheBannerIsABlackBarAtTheBottomOnceLoadedAndShown) {
  MediationSettings settings;
  settings.LoadSeconds = 0.5;
  StartAccepted(settings);
  int loads = 0;
  sdk.OnBannerLoaded.Add([&](const std::string&) { ++loads; });
  sdk.CreateBanner("ban", BannerPosition::BottomCenter);
  sdk.SetBannerBackgroundColor("ban", Color{0.0f, 0.0f, 0.0f, 1.0f});
  // Asked for before the load is done: the request is remembered, and the bar appears once the
  // banner has loaded.
  sdk.ShowBanner("ban");
  Run(0.3);
  EXPECT_EQ(scene.FindObject("OrvaneBanner"), nullptr) << "nothing to show before it loads";
  Run(0.3);
  EXPECT_EQ(loads, 1);
  ASSERT_NE(scene.FindObject("OrvaneBanner"), nullptr);
  Ui::UiInput ui;
  // Lays the banner out for a 540 by 960 screen; the rectangle read next depends on it. Zero is
  // the bottom edge, and 270 is half the width.
  ui.Dispatch(scene, Vec2(540.0f, 960.0f), false, false, false, Vec2(0.0f));
  const Ui::Rect bar = scene.FindObject("OrvaneBanner")->Find("Bar")->GetComponent<Ui::RectTransform>()->ScreenRect();
  EXPECT_FLOAT_EQ(bar.Min.y, 0.0f);
  EXPECT_FLOAT_EQ(bar.Center().x, 270.0f);
  sdk.HideBanner("ban");
  Run(kFrame);
  scene.EndOfFrame();
  EXPECT_EQ(scene.FindObject("OrvaneBanner"), nullptr);
}

TEST_F(Network, TheTestScreenListsEveryUnitWithItsState) {
  MediationSettings settings;
  settings.FailureSequence = {204};
  settings.LoadSeconds = 0.1;
  StartAccepted(settings);
  // The order of these loads matters. They share one failure sequence, so the first takes its
  // single entry and fails, and the second falls back to the fill rate and succeeds.
  sdk.LoadInterstitial("int_unit");
  sdk.LoadRewardedAd("rew_unit");
  Run(0.2);
  sdk.ShowMediationDebugger();
  Run(kFrame);
  SceneObject* list = scene.FindObject("OrvaneMediationDebugger")->Find("Card/Units");
  const std::string& text = list->GetComponent<Ui::Label>()->Text;
  EXPECT_NE(text.find("Interstitial  int_unit: failed (204)"), std::string::npos) << text;
  EXPECT_NE(text.find("Rewarded  rew_unit: ready"), std::string::npos) << text;
}

TEST(SocialSdkTest, InitialisesOnTheMainLoopAndReportsActivations) {
  SocialSdk social;
  int done = 0;
  social.Init([&] { ++done; });
  social.Update(SocialSdk::InitSeconds / 2);
  EXPECT_EQ(done, 0);
  // Time adds up over the calls: half the start time was not enough, and this brings it to one and
  // a half times that.
  social.Update(SocialSdk::InitSeconds);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(social.IsInitialized());
  social.ActivateApp();
  EXPECT_EQ(social.Activations(), 1);
  SocialSdk failing;
  failing.SetFailNextInit(true);
  failing.Init([&] { ++done; });
  failing.Update(1.0);
  // The callback runs after a failed start too, so callers have to ask IsInitialized for the
  // outcome.
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(failing.IsInitialized());
}

}  // namespace
}  // namespace Engine::Sdk
