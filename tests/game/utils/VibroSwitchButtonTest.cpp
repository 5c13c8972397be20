// The vibration toggle over the real application container, store and haptics.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/sdk/Haptics.h"
#include "game/frame/AppContainer.h"
#include "game/utils/VibroService.h"
#include "game/utils/VibroSettingsInstaller.h"
#include "game/utils/VibroSwitchButton.h"
#include "tests/support/TempDir.h"

using Modules::Root::ContainerComponentModel::AppContainer;
using Modules::VibroService::VibroSettings;
using Modules::VibroService::VibroSettingsInstaller;
using Modules::VibroService::VibroSwitchButton;

namespace {

// Runs the vibration toggle in a small scene against a real preferences file and the shared
// haptics object. StartApp puts up the container that supplies the settings, and MakeButton then
// builds a toggle that looks them up, so a test that wants a working button calls them in that
// order. A tap is sent straight to OnPointerDown; its effects are read from the stored value, the
// On and Off views, the button's scale and the haptics history. Frame moves the bounce forward.
class VibroSwitchButtonTest : public ::testing::Test {
 protected:
  // The haptics object outlives a single test, so its history is cleared here. With the device
  // disabled, a buzz is still recorded in the history but marked as not rumbled.
  void SetUp() override {
    Engine::Prefs::OpenDefault(_dir.Path());
    Engine::MainHaptics().SetDeviceEnabled(false);
    Engine::MainHaptics().ClearHistory();
  }
  // The container is destroyed while the store is still open. A test that never called StartApp
  // has an empty handle and skips that step.
  void TearDown() override {
    if (Engine::SceneObject* app = _app.Get()) Scene.DestroyImmediate(*app);
    Engine::Prefs::Close();
  }

  // The start scene's container with the vibration installer on it.
  void StartApp() {
    Engine::SceneObject& object = Scene.CreateObject("App");
    // The object stays inactive until the installer is added, so the container does not start
    // without it.
    object.SetActive(false);
    object.AddComponent<AppContainer>().AddSOInstaller(std::make_shared<VibroSettingsInstaller>());
    object.SetActive(true);
    _app = object.Handle();
  }
  // On and Off point to the views of the latest button, so a test with two buttons must save the
  // first pair before calling this again. The views are assigned while the object is inactive, so
  // they are in place when the button wakes up.
  VibroSwitchButton& MakeButton() {
    Engine::SceneObject& object = Scene.CreateObject("Vibro toggle");
    object.SetActive(false);
    On = &Scene.CreateObject("On", &object);
    Off = &Scene.CreateObject("Off", &object);
    auto& button = object.AddComponent<VibroSwitchButton>();
    button._activeView = On;
    button._inActiveView = Off;
    object.SetActive(true);
    return button;
  }
  void Frame(double seconds) {
    Clock.Tick(seconds);
    Scene.RunUpdate();
    Scene.RunRoutinesAndTweens();
    Manager.EndOfFrame();
  }
  // The fallback of -1 tells a key that was never written from a stored 0.
  int Stored() { return Engine::Prefs::Store().GetInt("vibro_enabled", -1); }
  size_t Buzzes() const { return Engine::MainHaptics().History().size(); }

  // Declaration order matters: the manager is built from the clock and the scene reference from
  // the manager. The folder comes first, so it is destroyed last.
  Tests::TempDir _dir;
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  Engine::Scene& Scene = Manager.GetScene();
  Engine::SceneObject* On = nullptr;
  Engine::SceneObject* Off = nullptr;
  Engine::ObjectHandle _app;
};

}  // namespace

TEST_F(VibroSwitchButtonTest, TapsFlipStoreAndBounceAndOnlySwitchingOnBuzzes) {
  Engine::Prefs::Store().SetInt("vibro_enabled", 2);  // reads as off
  StartApp();
  ASSERT_NE(AppContainer::Instance(), nullptr);
  EXPECT_FALSE(VibroSettings::VibroEnabled());
  VibroSwitchButton& button = MakeButton();
  ASSERT_NE(button.Settings(), nullptr);
  EXPECT_FALSE(On->ActiveSelf());
  EXPECT_TRUE(Off->ActiveSelf());

  button.OnPointerDown({});
  EXPECT_TRUE(VibroSettings::VibroEnabled());
  EXPECT_EQ(Stored(), 1);
  EXPECT_TRUE(On->ActiveSelf());
  EXPECT_FALSE(Off->ActiveSelf());
  EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 1.1f);
  ASSERT_EQ(Buzzes(), 1u);
  EXPECT_EQ(Engine::MainHaptics().History()[0].Pattern, Engine::HapticPattern::Success);
  EXPECT_FALSE(Engine::MainHaptics().History()[0].Rumbled);

  Frame(0.1);
  const float midway = button.GetTransform().LocalScale().x;
  EXPECT_GT(midway, 1.0f);
  EXPECT_LT(midway, 1.1f);

  button.OnPointerDown({});  // a quick second tap: back where it started, silently
  EXPECT_FALSE(VibroSettings::VibroEnabled());
  EXPECT_EQ(Stored(), 0);
  EXPECT_FALSE(On->ActiveSelf());
  EXPECT_TRUE(Off->ActiveSelf());
  // The scale jumps back to the 1.1 peak instead of adding to what was left of the first bounce.
  EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 1.1f);  // the bounce restarts
  EXPECT_EQ(Buzzes(), 1u);
  // This is 0.25 s after the first tap but 0.15 s after the second. The first bounce would have
  // finished by now, so a scale above 1 shows that the second one is in control.
  Frame(0.15);
  EXPECT_GT(button.GetTransform().LocalScale().x, 1.0f);  // the first tween no longer drives it
  Frame(0.1);
  EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(VibroSwitchButtonTest, FirstRunShowsVibrationOn) {
  StartApp();
  VibroSwitchButton& button = MakeButton();
  EXPECT_TRUE(VibroSettings::VibroEnabled());
  EXPECT_TRUE(On->ActiveSelf());
  EXPECT_FALSE(Off->ActiveSelf());
  // The button must share the container's own settings object, not hold a separate copy.
  EXPECT_EQ(button.Settings(), AppContainer::Instance()->Component<VibroSettings>());
}

TEST_F(VibroSwitchButtonTest, WithoutTheApplicationContainerTheButtonIsLoggedAndInert) {
  ASSERT_EQ(AppContainer::Instance(), nullptr);  // the game scene started on its own
  // The capture has to start before MakeButton, because the error is logged while the button is
  // being set up.
  Engine::Log::ScopedCapture log;
  VibroSwitchButton& button = MakeButton();
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "no VibroSettings in the application container"));
  button.OnPointerDown({});
  // The tap wrote nothing: the key is still missing.
  EXPECT_EQ(Stored(), -1);
  EXPECT_EQ(Buzzes(), 0u);
}

// The tap-to-start card and the pause card each have a toggle.
TEST_F(VibroSwitchButtonTest, TwoTogglesAgreeAndTheBounceRunsWhileTheGameIsPaused) {
  StartApp();
  VibroSwitchButton& first = MakeButton();
  // Saved now because the next MakeButton call overwrites On.
  Engine::SceneObject* firstOn = On;
  VibroSwitchButton& second = MakeButton();
  first.Object().SetActive(false);  // its card is hidden

  // With a time scale of 0 the game clock stands still, so the bounce can finish in the next frame
  // only if it runs on unscaled time.
  Clock.SetTimeScale(0.0);  // the pause card is up
  second.OnPointerDown({});
  EXPECT_FALSE(VibroSettings::VibroEnabled());
  Frame(0.25);
  EXPECT_FLOAT_EQ(second.GetTransform().LocalScale().x, 1.0f) << "the bounce does not freeze at its peak";

  // The first button was inactive during the tap, so it has to pick up the current state when it
  // is shown again.
  first.Object().SetActive(true);
  EXPECT_FALSE(firstOn->ActiveSelf()) << "the other card shows the switch as it is now";
}
