/*
 * Builds the "sound" system group, which holds the cue system when a stairs config is set and
 * stays empty otherwise.
 */
#include "game/sound/SoundProvider.h"

#include "engine/core/Log.h"
#include "engine/ecs/SystemGroup.h"
#include "game/sound/SoundCueSystem.h"

namespace Modules::Sound {

std::unique_ptr<Engine::Ecs::SystemGroup> SoundProvider::GetSystems(Engine::Ecs::World& world,
                                                                    Engine::Ecs::SystemGroup&,
                                                                    Engine::Ecs::SystemGroup&) {
  auto group = std::make_unique<Engine::Ecs::SystemGroup>(world, "sound");
  if (!stairsConfig) {
    Engine::Log::Error("SoundProvider " + Name() + ": stairsConfig is not set; the game plays without its sounds");
    return group;
  }
  // The system keeps a reference to this config, not a copy, so the asset must outlive the group.
  group->Add<SoundCueSystem>(*stairsConfig.Get());
  return group;
}

}  // namespace Modules::Sound
