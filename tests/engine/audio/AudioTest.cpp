// The audio layer on OpenAL Soft's wave-file backend: what the device really
// mixed is read back from the file and listened to in windows of time.
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "tests/support/TempDir.h"
#include "tests/support/WaveOutput.h"

namespace {

Engine::SoundClip Tone(double seconds, double hertz = 440.0) {
  Engine::SoundClip clip;
  clip.SampleRate = 22050;
  clip.Channels = 1;
  const auto n = static_cast<size_t>(seconds * clip.SampleRate);
  for (size_t i = 0; i < n; ++i)
    clip.Samples.push_back(
        static_cast<int16_t>(16000.0 * std::sin(2.0 * M_PI * hertz * static_cast<double>(i) / 22050.0)));
  return clip;
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

constexpr double Quiet = 0.002;  // RMS of silence (exactly 0 in practice)
constexpr double Loud = 0.05;    // the test tone is about 0.34

class AudioOnWaveFile : public ::testing::Test {
 protected:
  // OpenAL reads its configuration once a process: every test records into the
  // same file, which each opening of the device starts afresh.
  static void SetUpTestSuite() {
    if (_dir) return;
    _dir = new Tests::TempDir();
    setenv("ALSOFT_CONF", Tests::WaveOutput::WriteConfig(_dir->Path(), Output()).c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  static void TearDownTestSuite() {
    delete _dir;
    _dir = nullptr;
  }
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(_audio.Open(&error)) << error;
  }
  static std::filesystem::path Output() { return *_dir / "out.wav"; }
  Tests::WaveOutput Recorded() {
    _audio.Close();
    return Tests::WaveOutput::Read(Output());
  }

  static inline Tests::TempDir* _dir = nullptr;  // kept for the whole process
  Engine::Audio _audio;
};

TEST(Audio, WithoutADeviceCallsAreRecordedAndNothingPlays) {
  Engine::Audio audio;
  EXPECT_FALSE(audio.IsOpen());
  EXPECT_FALSE(audio.LoadClip("beep", Tone(0.1)));
  audio.Play("beep", 0.5f, 9.0f);
  audio.PlayMusic("tune");
  ASSERT_EQ(audio.History().size(), 1u);
  EXPECT_EQ(audio.History()[0].Name, "beep");
  EXPECT_FALSE(audio.History()[0].Audible);
  EXPECT_FLOAT_EQ(audio.History()[0].Pitch, 2.0f);  // kept within [0.5, 2]
  EXPECT_EQ(audio.Music(), "tune");
  EXPECT_FALSE(audio.MusicPlaying());
  EXPECT_EQ(audio.DeviceSeconds(), 0.0);
  // A long session keeps the latest plays only, and counts them all.
  for (size_t i = 0; i < Engine::Audio::MaxHistory * 3; ++i) audio.Play(i % 2 ? "odd" : "even");
  EXPECT_LE(audio.History().size(), Engine::Audio::MaxHistory);
  EXPECT_EQ(audio.History().back().Name, "odd");
  EXPECT_EQ(audio.Counts().at("odd"), static_cast<int64_t>(Engine::Audio::MaxHistory * 3 / 2));
  EXPECT_EQ(audio.Counts().at("beep"), 1);
  audio.ClearHistory();
  EXPECT_TRUE(audio.History().empty());
  EXPECT_TRUE(audio.Counts().empty());
}

TEST_F(AudioOnWaveFile, ACueSoundsAtTheMomentTheDeviceClockGives) {
  ASSERT_TRUE(_audio.LoadClip("beep", Tone(0.2)));
  Wait(0.4);
  _audio.Play("beep");
  const double at = _audio.History().back().DeviceSeconds;
  EXPECT_TRUE(_audio.History().back().Audible);
  EXPECT_GT(at, 0.3);
  Wait(0.6);
  const Tests::WaveOutput out = Recorded();
  ASSERT_EQ(out.SampleRate, 22050);
  ASSERT_GT(out.Seconds(), at + 0.4);
  EXPECT_LT(out.Rms(0.0, at - 0.02), Quiet);           // silence before it
  EXPECT_GT(out.Rms(at + 0.03, at + 0.17), Loud);      // the tone
  EXPECT_LT(out.Rms(at + 0.3, out.Seconds()), Quiet);  // and silence after its end
}

TEST_F(AudioOnWaveFile, SoundOffSilencesCuesAndSoundOnBringsThemBack) {
  ASSERT_TRUE(_audio.LoadClip("beep", Tone(0.15)));
  _audio.SetSoundEnabled(false);
  _audio.Play("beep");
  EXPECT_FALSE(_audio.History().back().Audible);
  const double off = _audio.History().back().DeviceSeconds;
  Wait(0.3);
  _audio.SetSoundEnabled(true);
  _audio.Play("beep");
  const double on = _audio.History().back().DeviceSeconds;
  Wait(0.3);
  const Tests::WaveOutput out = Recorded();
  EXPECT_LT(out.Rms(off, off + 0.25), Quiet);
  EXPECT_GT(out.Rms(on + 0.03, on + 0.12), Loud);
}

TEST_F(AudioOnWaveFile, MusicLoopsHoldsStillWhilePausedAndStopsWhenTurnedOff) {
  ASSERT_TRUE(_audio.LoadClip("tune", Tone(0.2, 330.0)));
  ASSERT_TRUE(_audio.LoadClip("beep", Tone(0.1)));
  _audio.PlayMusic("tune");
  const double start = _audio.DeviceSeconds();
  Wait(0.7);  // past three ends of the clip
  EXPECT_TRUE(_audio.MusicPlaying());
  _audio.SetPaused(true);
  const double paused = _audio.DeviceSeconds();
  _audio.Play("beep");  // dropped while in the background
  EXPECT_FALSE(_audio.History().back().Audible);
  EXPECT_TRUE(_audio.MusicPlaying());  // held, not stopped
  Wait(0.4);
  _audio.SetPaused(false);
  const double resumed = _audio.DeviceSeconds();
  Wait(0.4);
  _audio.SetMusicEnabled(false);
  const double off = _audio.DeviceSeconds();
  EXPECT_FALSE(_audio.MusicPlaying());
  Wait(0.3);
  const Tests::WaveOutput out = Recorded();
  for (double t = start + 0.05; t < paused - 0.05; t += 0.1)
    EXPECT_GT(out.Rms(t, t + 0.05), Loud) << "looping at " << t;
  EXPECT_LT(out.Rms(paused + 0.05, resumed - 0.01), Quiet);
  EXPECT_GT(out.Rms(resumed + 0.05, off - 0.05), Loud);
  EXPECT_LT(out.Rms(off + 0.05, out.Seconds()), Quiet);
}

TEST_F(AudioOnWaveFile, MoreCuesThanVoicesStealTheOldestAndKeepPlaying) {
  ASSERT_TRUE(_audio.LoadClip("beep", Tone(0.5)));
  for (int i = 0; i < Engine::Audio::CueVoices + 4; ++i) _audio.Play("beep", 0.05f);
  for (const Engine::SoundPlay& play : _audio.History()) EXPECT_TRUE(play.Audible);
  const double at = _audio.History().back().DeviceSeconds;
  Wait(0.3);
  _audio.Update();
  const Tests::WaveOutput out = Recorded();
  EXPECT_GT(out.Rms(at + 0.05, at + 0.25), Loud);
}

}  // namespace
