// Sound effects and music over OpenAL. Clips are loaded by name into buffers; a
// cue plays on one of a fixed set of voices and music loops on a voice of its
// own. Without an open device (headless runs, a machine with no sound) every
// call still works and is kept in the history, so tests can see what would
// have played; nothing is decoded or mixed then.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/audio/VoicePool.h"

namespace Engine {

struct SoundPlay {
  std::string Name;
  float Gain = 1.0f;
  float Pitch = 1.0f;
  // Seconds of mixed output since the device opened when it started; 0 without one.
  double DeviceSeconds = 0.0;
  // It went to the device: sound on, not paused, the clip loaded.
  bool Audible = false;
};

class Audio {
 public:
  static constexpr int CueVoices = 16;

  Audio();
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the default output device; false (with the reason) when there is none.
  bool Open(std::string* error = nullptr);
  // Stops everything and releases the device, buffers and voices.
  void Close();
  bool IsOpen() const;

  // Loads (or replaces) the clip `name`; false without a device or when the
  // device refuses it.
  bool LoadClip(const std::string& name, const SoundClip& clip);
  bool HasClip(std::string_view name) const;

  // Plays the clip `name` once. Pitch 1 is as recorded; it is kept within [0.5, 2].
  void Play(std::string_view name, float gain = 1.0f, float pitch = 1.0f);
  // Loops the clip `name` as the music; asking for the track that plays already
  // changes nothing. An empty name stops the music.
  void PlayMusic(std::string_view name, float gain = 1.0f);
  const std::string& Music() const { return _music; }
  bool MusicPlaying() const;

  // Off stops what plays and makes later cues (or the music) silent; on brings
  // the chosen music back.
  void SetSoundEnabled(bool enabled);
  void SetMusicEnabled(bool enabled);
  bool SoundEnabled() const { return _soundEnabled; }
  bool MusicEnabled() const { return _musicEnabled; }

  // The window went to the background: everything that plays holds still, and
  // cues asked for meanwhile are dropped.
  void SetPaused(bool paused);
  bool Paused() const { return _paused; }

  // Once a frame: gives the voices of finished cues back.
  void Update();

  // Seconds of output the device has mixed since it opened (its own clock when
  // it has one); 0 without a device.
  double DeviceSeconds() const;

  // The latest plays, oldest first: at most MaxHistory, so a long session does
  // not grow it for ever. Counts by name cover every play since the last clear.
  static constexpr size_t MaxHistory = 4096;
  const std::vector<SoundPlay>& History() const { return _history; }
  const std::map<std::string, int64_t, std::less<>>& Counts() const { return _counts; }
  void ClearHistory() {
    _history.clear();
    _counts.clear();
  }

 private:
  struct Device;
  void StopCues();
  void StartMusic();

  std::unique_ptr<Device> _device;  // null while closed
  VoicePool _voices{CueVoices};
  std::vector<SoundPlay> _history;
  std::map<std::string, int64_t, std::less<>> _counts;
  std::string _music;
  float _musicGain = 1.0f;
  bool _soundEnabled = true;
  bool _musicEnabled = true;
  bool _paused = false;
};

// The program's audio.
Audio& MainAudio();

}  // namespace Engine
