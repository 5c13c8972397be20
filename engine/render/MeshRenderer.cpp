/*
 * A renderer's look has two sources, a shared asset or its own values, and CurrentMaterial picks
 * the asset whenever the reference yields one. Setting plain values therefore clears the
 * reference, while setting an asset leaves the own values stored underneath.
 */
#include "engine/render/MeshRenderer.h"

#include <utility>

namespace Engine {

void MeshRenderer::Describe(FieldList<MeshRenderer>& f) {
  f.Field("Mesh", &MeshRenderer::Mesh);
  f.Field("Material", &MeshRenderer::Material);
  f.Field("Color", &MeshRenderer::Color);
  f.Field("Texture", &MeshRenderer::Texture);
  f.Field("Smoothness", &MeshRenderer::Smoothness);
  f.Field("CastShadows", &MeshRenderer::CastShadows);
  f.Field("ReceiveShadows", &MeshRenderer::ReceiveShadows);
  f.Field("KeepMaterial", &MeshRenderer::KeepMaterial);
}

void MeshRenderer::SetMaterial(std::shared_ptr<const Engine::Material> material) {
  // The path is read before the move empties the pointer.
  Material.Path = material != nullptr ? material->Path() : std::string();
  Material.Target = std::move(material);
}

void MeshRenderer::SetMaterial(const AssetRef<Engine::Material>& material) { Material = material; }

void MeshRenderer::SetMaterial(const MaterialValues& values) {
  Material = {};
  Color = values.Color;
  Texture = values.Texture;
  Smoothness = values.Smoothness;
}

void MeshRenderer::SetColor(const Engine::Color& color) {
  // Taken before SetMaterial clears the reference, so the asset's texture and smoothness carry
  // over into the own values.
  MaterialValues values = CurrentMaterial();
  values.Color = color;
  SetMaterial(values);
}

MaterialValues MeshRenderer::CurrentMaterial() const {
  if (const Engine::Material* shared = Material.Get()) return shared->Values();
  return {Color, Texture, Smoothness};
}

}  // namespace Engine
