// The renderer of a whole character: characters are rigs of child objects (body,
// head, arms, legs), each with its own MeshRenderer, and this recolours all of
// them at once, which is how a race gives each runner its colour. Parts marked
// KeepMaterial (eyes, say) are left alone.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class CharacterRenderer : public SceneComponent {
 public:
  // Applied to the rig when the character wakes, when set.
  AssetRef<Engine::Material> Material;

  static void Describe(FieldList<CharacterRenderer>& f);

  void SetMaterial(std::shared_ptr<const Engine::Material> material);
  void SetMaterial(const AssetRef<Engine::Material>& material);
  void SetMaterial(const MaterialValues& values);
  void SetColor(const Engine::Color& color);

  // The material last given to the rig; empty before any.
  std::optional<MaterialValues> CurrentMaterial() const { return _current; }
  const Engine::Material* SharedMaterial() const { return Material.Get(); }
  // The parts it recolours: MeshRenderers on this object and below, inactive ones too.
  std::vector<MeshRenderer*> Parts() const;

 protected:
  void Awake() override;

 private:
  std::optional<MaterialValues> _current;
};

}  // namespace Engine
