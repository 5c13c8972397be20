/*
 * Registers the material's look under the field names used for its settings.
 */
#include "engine/render/Material.h"

namespace Engine {

void Material::Describe(FieldList<Material>& f) {
  f.Field("Color", &Material::Color);
  f.Field("Texture", &Material::Texture);
  f.Field("Smoothness", &Material::Smoothness);
}

}  // namespace Engine
