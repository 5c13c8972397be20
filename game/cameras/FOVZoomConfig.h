// Field-of-view zoom settings for camera rigs.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Modules::CameraUtils {

// A new mode also needs its name and value in the Enum list of Describe below.
enum class FOVZoomMode { LinearZoom = 0, InterpolatedZoom = 1 };

// Plain values without logic. By default the target view is 10 narrower than the default one (50
// against 60), which zooms in. Describe gives no ranges for the numbers.
class FOVZoomConfig : public Engine::SettingsAsset {
 public:
  float DefaultFOV = 60.0f;
  float TargetFOV = 50.0f;
  float ChangeSpeed = 1.0f;
  float NormalizeSpeed = 1.0f;
  FOVZoomMode ZoomMode = FOVZoomMode::LinearZoom;

  static void Describe(Engine::FieldList<FOVZoomConfig>& f) {
    f.Field("DefaultFOV", &FOVZoomConfig::DefaultFOV);
    f.Field("TargetFOV", &FOVZoomConfig::TargetFOV);
    f.Field("ChangeSpeed", &FOVZoomConfig::ChangeSpeed);
    f.Field("NormalizeSpeed", &FOVZoomConfig::NormalizeSpeed);
    f.Enum("ZoomMode", &FOVZoomConfig::ZoomMode,
           {{"LinearZoom", FOVZoomMode::LinearZoom}, {"InterpolatedZoom", FOVZoomMode::InterpolatedZoom}});
  }
};

}  // namespace Modules::CameraUtils
