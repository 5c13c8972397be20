/*
 * Registers the toggle as a component type and the installer and provider as settings types, each
 * under a string name kept separately from its class name.
 */
#include "game/sound/SoundTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "game/sound/SoundInstaller.h"
#include "game/sound/SoundProvider.h"
#include "game/sound/SoundSwitchButton.h"

namespace Modules {

void RegisterSoundTypes() {
  Engine::ComponentTypes().Register<Sound::SoundSwitchButton>("SoundSwitchButton");
  Engine::SettingsTypes().Register<Sound::SoundInstaller>("SoundInstaller");
  Engine::SettingsTypes().Register<Sound::SoundProvider>("SoundProvider");
}

}  // namespace Modules
