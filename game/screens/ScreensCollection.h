// The screen registry: screen templates by layer and identifier. Each layer
// and each entry is its own small settings asset, since an asset field holds
// other assets by path.
#pragma once

#include <vector>

#include "engine/content/Prefab.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace UICoreECS {

class ScreenIDEntry : public Engine::SettingsAsset {
 public:
  int ID = 0;
  Engine::AssetRef<Engine::Prefab> Screen;

  static void Describe(Engine::FieldList<ScreenIDEntry>& f) {
    f.Field("ID", &ScreenIDEntry::ID);
    f.Field("Screen", &ScreenIDEntry::Screen);
  }
};

class ScreenCollectionLayer : public Engine::SettingsAsset {
 public:
  int LayerID = 0;
  std::vector<Engine::AssetRef<ScreenIDEntry>> Screens;

  static void Describe(Engine::FieldList<ScreenCollectionLayer>& f) {
    f.Field("LayerID", &ScreenCollectionLayer::LayerID);
    f.Field("Screens", &ScreenCollectionLayer::Screens);
  }
};

class ScreensCollection : public Engine::SettingsAsset {
 public:
  std::vector<Engine::AssetRef<ScreenCollectionLayer>> Layers;

  static void Describe(Engine::FieldList<ScreensCollection>& f) { f.Field("Layers", &ScreensCollection::Layers); }

  // The first layer with `layer`, then its first screen with `id`; null when
  // either is missing (later layers with the same id are not searched).
  const Engine::Prefab* GetScreen(int id, int layer) const;
};

}  // namespace UICoreECS
