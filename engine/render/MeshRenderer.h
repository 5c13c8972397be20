// Draws a mesh at its object's transform: one of the built-in primitives ("Box",
// "Sphere", "Capsule", "Cylinder", "Plane", "Cone") or a model file from content
// ("models/tree.obj"), with a material. The material is either a shared asset or
// the renderer's own values; recolouring at run time gives the renderer its own
// copy, so other objects sharing the asset keep their look.
#pragma once

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class MeshRenderer : public SceneComponent {
 public:
  std::string Mesh = "Box";
  // When set (and loaded), the look comes from it and the values below wait.
  AssetRef<Engine::Material> Material;
  Engine::Color Color = Engine::Color::White();
  std::string Texture;
  float Smoothness = 0.2f;
  bool CastShadows = true;
  bool ReceiveShadows = true;
  // Left alone when a CharacterRenderer above recolours the whole character (eyes).
  bool KeepMaterial = false;

  static void Describe(FieldList<MeshRenderer>& f);

  // Shares `material`; a null one falls back to the renderer's own values.
  void SetMaterial(std::shared_ptr<const Engine::Material> material);
  void SetMaterial(const AssetRef<Engine::Material>& material);
  // The renderer's own values from now on.
  void SetMaterial(const MaterialValues& values);
  // Keeps the texture and smoothness it shows now, with a new colour.
  void SetColor(const Engine::Color& color);

  // What it looks like this frame.
  MaterialValues CurrentMaterial() const;
  // The shared asset in use; null when it shows its own values.
  const Engine::Material* SharedMaterial() const { return Material.Get(); }
};

}  // namespace Engine
