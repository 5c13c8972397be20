// Binds the player's sound choices into the application container at start,
// loads the game's sounds into the audio device (when one is open), gives every
// button its click and starts the menu music.
#pragma once

#include "engine/scene/Fields.h"
#include "game/frame/ASOInstaller.h"

namespace Modules::Sound {

class SoundInstaller : public Modules::Root::ContainerComponentModel::ASOInstaller {
 public:
  static void Describe(Engine::FieldList<SoundInstaller>&) {}

  void Install(Modules::Root::ContainerComponentModel::IContainer& container) override;

  // Loads content/sounds/<name>.ogg or .wav for every cue; the number loaded.
  static int LoadSounds();
};

}  // namespace Modules::Sound
