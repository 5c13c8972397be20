/*
 * Sets up sound at start in a fixed order: the stored choices are applied to the audio first, then
 * the clips are loaded, then the button click is hooked up and the menu music requested. A missing
 * or unreadable sound file is logged and skipped, so it does not stop the rest.
 */
#include "game/sound/SoundInstaller.h"

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Button.h"
#include "game/sound/SoundCues.h"
#include "game/sound/SoundSettings.h"

namespace Modules::Sound {

int SoundInstaller::LoadSounds() {
  Engine::Audio& audio = Engine::MainAudio();
  if (!audio.IsOpen()) return 0;  // nothing would hear them
  const auto content = Engine::ProgramContent();
  int loaded = 0;
  for (std::string_view cue : Cues::All) {
    const std::string name(cue);
    std::optional<std::filesystem::path> file;
    // The .ogg is tried first and wins when both files exist.
    for (const char* ext : {".ogg", ".wav"}) {
      auto candidate = content->Locate("sounds/" + name + ext);
      // With an error code passed in, a failed file check returns false instead of throwing.
      std::error_code ignored;
      if (candidate && std::filesystem::is_regular_file(*candidate, ignored)) {
        file = candidate;
        break;
      }
    }
    if (!file) {
      Engine::Log::Error("SoundInstaller: no sounds/" + name + ".ogg or .wav in the content");
      continue;
    }
    std::string error;
    auto clip = Engine::LoadSoundFile(*file, error);
    if (!clip) {
      Engine::Log::Error("SoundInstaller: " + error);
      continue;
    }
    if (audio.LoadClip(name, *clip)) ++loaded;
  }
  return loaded;
}

void SoundInstaller::Install(Modules::Root::ContainerComponentModel::IContainer& container) {
  auto settings = std::make_shared<SoundSettings>();
  // A first run writes the defaults down, so the store always states the choice.
  const Engine::PrefsStore& store = Engine::Prefs::Store();
  // Save writes both keys, so if only one is missing the other keeps its loaded choice: sound
  // stored as 0 with no music key becomes 0 and 1.
  if (!store.HasKey(SoundSettings::SoundKey) || !store.HasKey(SoundSettings::MusicKey)) settings->Save();
  container.Bind<SoundSettings>(settings);

  Engine::Audio& audio = Engine::MainAudio();
  // The click clip stands for the whole set: once it is present, a later Install does not load the
  // files again.
  if (audio.IsOpen() && !audio.HasClip(Cues::Click)) {
    const int loaded = LoadSounds();
    Engine::Log::Info("SoundInstaller: " + std::to_string(loaded) + " sounds loaded");
  }
  Engine::Ui::Button::ClickObserver() = [](Engine::Ui::Button&) { Engine::MainAudio().Play(Cues::Click, 0.7f); };
  audio.PlayMusic(Cues::MenuMusic, Cues::MusicGain);
}

}  // namespace Modules::Sound
