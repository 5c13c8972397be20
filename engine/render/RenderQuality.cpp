/*
 * Lists the quality settings as named fields for content files and checks their values, gathering
 * every fault into one message instead of stopping at the first.
 */
#include "engine/render/RenderQuality.h"

namespace Engine {

void RenderQuality::Describe(FieldList<RenderQuality>& f) {
  f.Field("MsaaSamples", &RenderQuality::MsaaSamples);
  f.Field("ShadowMapSize", &RenderQuality::ShadowMapSize);
  f.Field("ShadowDistance", &RenderQuality::ShadowDistance);
  f.Field("ShadowMinCasterTexels", &RenderQuality::ShadowMinCasterTexels);
  f.Field("ShadowFilterTaps", &RenderQuality::ShadowFilterTaps);
}

std::string RenderQuality::Problems() const {
  std::string out;
  const auto add = [&out](const std::string& problem) { out += (out.empty() ? "" : "; ") + problem; };
  if (MsaaSamples != 0 && MsaaSamples != 2 && MsaaSamples != 4)
    add("MsaaSamples is " + std::to_string(MsaaSamples) + ", expected 0, 2 or 4");
  // A power of two shares no bits with the number below it: 2048 & 2047 is 0, while 3000 & 2999 is
  // 2992. Zero is let through below because it turns shadows off.
  const bool powerOfTwo = ShadowMapSize > 0 && (ShadowMapSize & (ShadowMapSize - 1)) == 0;
  if (ShadowMapSize != 0 && (!powerOfTwo || ShadowMapSize < 256 || ShadowMapSize > 4096))
    add("ShadowMapSize is " + std::to_string(ShadowMapSize) + ", expected 0 or a power of two from 256 to 4096");
  // Written as a negated comparison so that NaN is reported too.
  if (!(ShadowDistance > 0.0f)) add("ShadowDistance must be above 0");
  if (!(ShadowMinCasterTexels >= 0.0f)) add("ShadowMinCasterTexels must be 0 or more");
  if (ShadowFilterTaps < 1 || ShadowFilterTaps > 4)
    add("ShadowFilterTaps is " + std::to_string(ShadowFilterTaps) + ", expected 1 to 4");
  return out;
}

std::string RenderQuality::PathOf(const std::string& name) { return "settings/render_quality/" + name + ".json"; }

}  // namespace Engine
