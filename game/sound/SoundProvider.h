// The sound module's systems provider (a settings asset): the cue system, at the
// end of the frame's systems so it hears everything the game did this frame.
#pragma once

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/frame/ISystemsProvider.h"
#include "game/race/RaceSettings.h"

namespace Modules::Sound {

class SoundProvider : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  Engine::AssetRef<StairsConfig> stairsConfig;

  static void Describe(Engine::FieldList<SoundProvider>& f) { f.Field("stairsConfig", &SoundProvider::stairsConfig); }

  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules::Sound
