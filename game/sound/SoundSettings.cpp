/*
 * Keeps the two switches in memory between the store and the audio: Load goes from store to memory
 * to audio, while a setter goes from memory to audio and then to the store.
 */
#include "game/sound/SoundSettings.h"

#include "engine/audio/Audio.h"
#include "engine/core/Prefs.h"

namespace Modules::Sound {

SoundSettings::SoundSettings() { Load(); }

void SoundSettings::Load() {
  const Engine::PrefsStore& store = Engine::Prefs::Store();
  _sound = store.GetInt(SoundKey, 1) == 1;
  _music = store.GetInt(MusicKey, 1) == 1;
  Apply();
}

void SoundSettings::SetSound(bool enabled) {
  _sound = enabled;
  Apply();
  Save();
}

void SoundSettings::SetMusic(bool enabled) {
  _music = enabled;
  Apply();
  Save();
}

void SoundSettings::Save() {
  Engine::PrefsStore& store = Engine::Prefs::Store();
  store.SetInt(SoundKey, _sound ? 1 : 0);
  // Both keys are written whichever switch changed.
  store.SetInt(MusicKey, _music ? 1 : 0);
  store.Flush();
}

void SoundSettings::Apply() const {
  Engine::MainAudio().SetSoundEnabled(_sound);
  Engine::MainAudio().SetMusicEnabled(_music);
}

}  // namespace Modules::Sound
