// The player's sound and music choices: loaded from the store, saved and flushed
// at once on every change, and handed to the engine's audio as they change.
#pragma once

namespace Modules::Sound {

class SoundSettings {
 public:
  static constexpr const char* SoundKey = "sound_enabled";
  static constexpr const char* MusicKey = "music_enabled";

  // Loads the stored choices and applies them.
  SoundSettings();

  // Only a stored 1 means on; a missing key means on.
  void Load();
  void SetSound(bool enabled);
  void SetMusic(bool enabled);
  // Writes both as 1 or 0 and flushes the store.
  void Save();

  bool SoundOn() const { return _sound; }
  bool MusicOn() const { return _music; }

 private:
  void Apply() const;

  bool _sound = true;
  bool _music = true;
};

}  // namespace Modules::Sound
