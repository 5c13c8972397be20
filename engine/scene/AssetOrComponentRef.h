// A field that names either a settings asset (by path) or a scene component (by
// reference): for lists whose entries may be of either kind, such as the systems
// providers of the game scene. Content writes "settings/x.json" or "#id/TypeName".
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/scene/Asset.h"
#include "engine/scene/Handles.h"

namespace Engine {

struct AssetOrComponentRef {
  // The asset side: its path, and the asset once content resolves it.
  std::string Path;
  std::shared_ptr<const Asset> AssetTarget;
  // The component side; null when the entry names an asset.
  AnyComponentHandle Component;

  AssetOrComponentRef() = default;
  AssetOrComponentRef(const SceneComponent* component) : Component(component) {}  // NOLINT
  template <class A>
  requires std::is_base_of_v<Asset, A> AssetOrComponentRef(std::shared_ptr<A> asset)  // NOLINT
      : Path(asset != nullptr ? asset->Path() : std::string()), AssetTarget(std::move(asset)) {}

  const Asset* GetAsset() const { return AssetTarget.get(); }
  SceneComponent* GetComponent() const { return Component.Get(); }
  // Neither a live component nor a resolved asset.
  bool IsEmpty() const { return AssetTarget == nullptr && !Component.IsAlive(); }
  friend bool operator==(const AssetOrComponentRef&, const AssetOrComponentRef&) = default;
};

}  // namespace Engine
