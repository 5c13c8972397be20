// A designer-edited record stored as an asset: one shared, read-only instance per
// path, loaded through the AssetCache. Its fields are declared with a static
// Describe(FieldList<T>&) and registered in SettingsTypes(), like components.
#pragma once

#include "engine/scene/Asset.h"

namespace Engine {

class SettingsAsset : public Asset {
 public:
  ~SettingsAsset() override;
};

}  // namespace Engine
