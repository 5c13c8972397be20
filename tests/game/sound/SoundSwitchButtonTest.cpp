// The sound and music toggles over the real application container and store,
// and the installer's click on every button. No audio device: the engine's
// audio keeps a history of what would have played.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "game/frame/AppContainer.h"
#include "game/sound/SoundInstaller.h"
#include "game/sound/SoundSettings.h"
#include "game/sound/SoundSwitchButton.h"
#include "tests/support/TempDir.h"

using Modules::Root::ContainerComponentModel::AppContainer;
using Modules::Sound::SoundInstaller;
using Modules::Sound::SoundSettings;
using Modules::Sound::SoundSwitchButton;

namespace {

// Presses the sound and music toggles and follows each press through to the stored value, the
// audio flags and the two views. StartApp wakes a container whose installer applies the stored
// choices, and MakeButton wakes a toggle that looks for the settings there, so StartApp goes first
// unless the missing container is what is tested. The store, the audio and the click observer are
// shared by the whole process, so SetUp and TearDown bring them back to a known state around each
// test.
class SoundSwitchButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Prefs::OpenDefault(_dir.Path());
    Engine::MainAudio().ClearHistory();
  }
  // The app is destroyed while the store is still open. The handle gives null when no app was
  // started or the test has already destroyed it. The audio flags and the click observer would
  // otherwise carry over into later tests.
  void TearDown() override {
    if (Engine::SceneObject* app = _app.Get()) Scene.DestroyImmediate(*app);
    Engine::Prefs::Close();
    Engine::MainAudio().SetSoundEnabled(true);
    Engine::MainAudio().SetMusicEnabled(true);
    Engine::Ui::Button::ClickObserver() = nullptr;
  }

  // The object stays inactive until the installer has been added, because waking the container is
  // what runs the installation.
  void StartApp() {
    Engine::SceneObject& object = Scene.CreateObject("App");
    object.SetActive(false);
    object.AddComponent<AppContainer>().AddSOInstaller(std::make_shared<SoundInstaller>());
    object.SetActive(true);
    _app = object.Handle();
  }
  // The fields are filled in while the object is inactive, since the toggle reads them when it
  // wakes. Each call replaces On and Off, so they refer to the views of the latest button.
  SoundSwitchButton& MakeButton(const std::string& channel) {
    Engine::SceneObject& object = Scene.CreateObject(channel + " toggle");
    object.SetActive(false);
    On = &Scene.CreateObject("On", &object);
    Off = &Scene.CreateObject("Off", &object);
    auto& button = object.AddComponent<SoundSwitchButton>();
    button._channel = channel;
    button._activeView = On;
    button._inActiveView = Off;
    object.SetActive(true);
    return button;
  }
  // The default of -1 tells a key that was never written from a stored 0.
  static int Stored(const char* key) { return Engine::Prefs::Store().GetInt(key, -1); }
  // Counts the clicks asked for since the history was last cleared, including those that were not
  // audible.
  static size_t Clicks() {
    size_t n = 0;
    for (const auto& play : Engine::MainAudio().History()) n += play.Name == "click" ? 1 : 0;
    return n;
  }

  Tests::TempDir _dir;
  Engine::GameClock Clock;
  Engine::SceneManager Manager{Clock};
  // A reference into Manager, which in turn is built from Clock, so these three must keep their
  // order.
  Engine::Scene& Scene = Manager.GetScene();
  Engine::SceneObject* On = nullptr;
  Engine::SceneObject* Off = nullptr;
  Engine::ObjectHandle _app;
};

}  // namespace

TEST_F(SoundSwitchButtonTest, AFirstRunStoresBothOnAndStartsTheMenuMusic) {
  StartApp();
  EXPECT_EQ(Stored(SoundSettings::SoundKey), 1);
  EXPECT_EQ(Stored(SoundSettings::MusicKey), 1);
  EXPECT_TRUE(Engine::MainAudio().SoundEnabled());
  EXPECT_TRUE(Engine::MainAudio().MusicEnabled());
  EXPECT_EQ(Engine::MainAudio().Music(), "music_menu");
}

TEST_F(SoundSwitchButtonTest, EachToggleFlipsItsOwnChoiceStoresItAndTellsTheAudio) {
  // The member function pointer lets one test body read either audio flag. Each row also names the
  // other channel's key, to show that a press leaves it alone.
  const struct {
    const char* Channel;
    const char* Key;
    const char* OtherKey;
    bool (Engine::Audio::*Enabled)() const;
  } cases[] = {
      {"sound", SoundSettings::SoundKey, SoundSettings::MusicKey, &Engine::Audio::SoundEnabled},
      {"music", SoundSettings::MusicKey, SoundSettings::SoundKey, &Engine::Audio::MusicEnabled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Channel);
    // Written before StartApp, because the stored values are applied while the app starts.
    // Starting from 0 makes the first press switch on and the second switch off.
    Engine::Prefs::Store().SetInt(c.Key, 0);  // stored off
    Engine::Prefs::Store().SetInt(c.OtherKey, 1);
    StartApp();
    SoundSwitchButton& button = MakeButton(c.Channel);
    EXPECT_FALSE(button.On());
    EXPECT_FALSE((Engine::MainAudio().*c.Enabled)());
    EXPECT_FALSE(On->ActiveSelf());
    EXPECT_TRUE(Off->ActiveSelf());

    button.OnPointerDown({});
    EXPECT_TRUE(button.On());
    EXPECT_EQ(Stored(c.Key), 1);
    EXPECT_EQ(Stored(c.OtherKey), 1);
    EXPECT_TRUE((Engine::MainAudio().*c.Enabled)());
    EXPECT_TRUE(On->ActiveSelf());
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, SoundSwitchButton::PressedScale);

    button.OnPointerDown({});
    EXPECT_EQ(Stored(c.Key), 0);
    EXPECT_EQ(Stored(c.OtherKey), 1);  // the other choice is left alone
    EXPECT_FALSE((Engine::MainAudio().*c.Enabled)());
    EXPECT_TRUE(Off->ActiveSelf());
    // Both presses count, even the one that switched the sound off.
    EXPECT_EQ(Clicks(), 2u);

    // The choice survives a restart: a reopened store reads it back.
    Engine::Prefs::Close();
    Engine::Prefs::OpenDefault(_dir.Path());
    EXPECT_EQ(Stored(c.Key), 0);
    // The next case starts its own app and button, and expects exactly two clicks, so this round's
    // objects and history have to go first.
    Scene.DestroyImmediate(*_app.Get());
    Scene.DestroyImmediate(button.Object());
    Engine::MainAudio().ClearHistory();
  }
}

TEST_F(SoundSwitchButtonTest, AMisspeltChannelOrAMissingContainerIsLoggedAndInert) {
  {
    Engine::Log::ScopedCapture log;
    // No app has been started, so the toggle finds no settings when it wakes. The press below must
    // then leave the key unwritten, which reads as -1.
    SoundSwitchButton& button = MakeButton("sound");
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "no SoundSettings in the application container"));
    button.OnPointerDown({});
    EXPECT_EQ(Stored(SoundSettings::SoundKey), -1);
  }
  StartApp();
  Engine::Log::ScopedCapture log;
  SoundSwitchButton& button = MakeButton("musik");
  EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "_channel is \"musik\""));
  button.OnPointerDown({});
  // The first run stored 1, and a working music toggle would have turned it into 0, so 1 shows
  // that the press did nothing.
  EXPECT_EQ(Stored(SoundSettings::MusicKey), 1);
  EXPECT_EQ(Clicks(), 0u);
}

TEST_F(SoundSwitchButtonTest, EveryButtonClicksOnceTheSoundsAreInstalled) {
  Engine::SceneObject& object = Scene.CreateObject("Play");
  auto& button = object.AddComponent<Engine::Ui::Button>();
  int listened = 0;
  button.AddListener([&] { ++listened; });
  // This button exists and is clicked before the app starts. The same button makes the sound
  // afterwards, so installing also reaches buttons that are already there.
  button.Click();
  EXPECT_EQ(Clicks(), 0u);  // nothing installed yet
  StartApp();
  button.Click();
  EXPECT_EQ(listened, 2);
  ASSERT_EQ(Clicks(), 1u);
  // Sound off: the click is still asked for but not heard.
  Engine::MainAudio().SetSoundEnabled(false);
  button.Click();
  EXPECT_EQ(Clicks(), 2u);
  EXPECT_FALSE(Engine::MainAudio().History().back().Audible);
}
