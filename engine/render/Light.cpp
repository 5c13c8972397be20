/*
 * Registers the light's settings under their field names and works out its direction from the
 * transform on each call, so turning the object turns the light.
 */
#include "engine/render/Light.h"

#include "engine/scene/Transform.h"

namespace Engine {

void Light::Describe(FieldList<Light>& f) {
  f.Field("Color", &Light::Color);
  f.Field("Intensity", &Light::Intensity);
  f.Field("Shadows", &Light::Shadows);
  f.Field("ShadowStrength", &Light::ShadowStrength);
  f.Field("Priority", &Light::Priority);
}

Vec3 Light::Direction() const { return Math::Normalize(GetTransform().Forward()); }

}  // namespace Engine
