/*
 * Setting an asset or plain values records the character's current look and passes it to the parts
 * found at that moment, so parts added later do not receive it. An asset stays referenced, while
 * plain values drop the reference. Waking sends a configured asset down the same path.
 */
#include "engine/render/CharacterRenderer.h"

#include <utility>

#include "engine/scene/SceneObject.h"

namespace Engine {

void CharacterRenderer::Describe(FieldList<CharacterRenderer>& f) { f.Field("Material", &CharacterRenderer::Material); }

std::vector<MeshRenderer*> CharacterRenderer::Parts() const {
  std::vector<MeshRenderer*> parts;
  for (MeshRenderer* r : Object().GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->KeepMaterial) parts.push_back(r);
  }
  return parts;
}

void CharacterRenderer::Awake() {
  if (Material) SetMaterial(Material);
}

void CharacterRenderer::SetMaterial(std::shared_ptr<const Engine::Material> material) {
  AssetRef<Engine::Material> ref;
  if (material != nullptr) ref.Path = material->Path();
  ref.Target = std::move(material);
  SetMaterial(ref);
}

void CharacterRenderer::SetMaterial(const AssetRef<Engine::Material>& material) {
  Material = material;
  if (!material) {
    // An empty reference forgets the current look but leaves the parts showing what they had.
    _current.reset();
    return;
  }
  _current = material->Values();
  for (MeshRenderer* part : Parts()) part->SetMaterial(material);
}

void CharacterRenderer::SetMaterial(const MaterialValues& values) {
  Material = {};
  _current = values;
  for (MeshRenderer* part : Parts()) part->SetMaterial(values);
}

void CharacterRenderer::SetColor(const Engine::Color& color) {
  // Before any look is set this starts from the default values, so the parts' own textures and
  // smoothness are replaced too.
  MaterialValues values = _current.value_or(MaterialValues{});
  values.Color = color;
  SetMaterial(values);
}

}  // namespace Engine
