/*
 * Pairs the public members of RenderSettings with text names in the field list it is given, so
 * code that knows only the list can reach them by name. A new member needs a line here too.
 */
#include "engine/render/RenderSettings.h"

namespace Engine {

void RenderSettings::Describe(FieldList<RenderSettings>& f) {
  f.Field("AmbientSkyColor", &RenderSettings::AmbientSkyColor);
  f.Field("AmbientGroundColor", &RenderSettings::AmbientGroundColor);
  f.Field("SkyTopColor", &RenderSettings::SkyTopColor);
  f.Field("SkyHorizonColor", &RenderSettings::SkyHorizonColor);
  f.Field("SkyBottomColor", &RenderSettings::SkyBottomColor);
  f.Field("Fog", &RenderSettings::Fog);
  f.Field("FogColor", &RenderSettings::FogColor);
  f.Field("FogStart", &RenderSettings::FogStart);
  f.Field("FogEnd", &RenderSettings::FogEnd);
  f.Field("ShadowDistance", &RenderSettings::ShadowDistance);
  f.Field("Priority", &RenderSettings::Priority);
}

}  // namespace Engine
