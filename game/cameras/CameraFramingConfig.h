// Tuning of the play camera's framing (CameraFramingSystem): the part of the
// screen kept clear of the HUD and the banner, how far back the camera may go,
// which runners count as close, and how fast the framing follows.
#pragma once

#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Modules::CameraUtils {

class CameraFramingConfig : public Engine::SettingsAsset {
 public:
  float SafeLeft = 0.06f;
  float SafeRight = 0.06f;
  float SafeTop = 0.2f;      // the level number and the progress bars
  float SafeBottom = 0.12f;  // the banner
  // While the level waits for the start: clear of the tap-to-start and tutorial captions.
  float StartSafeBottom = 0.36f;
  float MaxDistance = 26.0f;     // metres along the view from the player
  float NeighbourRadius = 4.0f;  // runners nearer than this stay whole on screen
  float HeadHeight = 2.0f;       // a runner's head above its feet
  float Smoothing = 0.15f;       // seconds: the time constant of the easing to a new framing

  static void Describe(Engine::FieldList<CameraFramingConfig>& f) {
    f.Field("SafeLeft", &CameraFramingConfig::SafeLeft);
    f.Field("SafeRight", &CameraFramingConfig::SafeRight);
    f.Field("SafeTop", &CameraFramingConfig::SafeTop);
    f.Field("SafeBottom", &CameraFramingConfig::SafeBottom);
    f.Field("StartSafeBottom", &CameraFramingConfig::StartSafeBottom);
    f.Field("MaxDistance", &CameraFramingConfig::MaxDistance);
    f.Field("NeighbourRadius", &CameraFramingConfig::NeighbourRadius);
    f.Field("HeadHeight", &CameraFramingConfig::HeadHeight);
    f.Field("Smoothing", &CameraFramingConfig::Smoothing);
  }
};

}  // namespace Modules::CameraUtils
