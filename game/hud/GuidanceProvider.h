// The guidance module's systems provider (a settings asset): the play camera's
// framing, the player's "YOU" tag and staircase cone, and the result cards. Its
// group runs after the race's, so it sees where the camera focus and the runners
// ended up this frame.
#pragma once

#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"
#include "game/cameras/CameraFramingConfig.h"
#include "game/frame/ISystemsProvider.h"
#include "game/race/RaceSettings.h"

namespace Modules {

class GuidanceProvider : public Engine::SettingsAsset, public Root::ECS::ISystemsProvider {
 public:
  Engine::AssetRef<ColorConfig> colorConfig;
  Engine::AssetRef<StairsConfig> stairsConfig;
  Engine::AssetRef<CameraFocusConfig> cameraFocusConfig;
  Engine::AssetRef<CameraUtils::CameraFramingConfig> framingConfig;

  static void Describe(Engine::FieldList<GuidanceProvider>& f) {
    f.Field("colorConfig", &GuidanceProvider::colorConfig);
    f.Field("stairsConfig", &GuidanceProvider::stairsConfig);
    f.Field("cameraFocusConfig", &GuidanceProvider::cameraFocusConfig);
    f.Field("framingConfig", &GuidanceProvider::framingConfig);
  }

  std::unique_ptr<Engine::Ecs::SystemGroup> GetSystems(Engine::Ecs::World& world, Engine::Ecs::SystemGroup& endFrame,
                                                       Engine::Ecs::SystemGroup& mainSystems) override;
};

}  // namespace Modules
