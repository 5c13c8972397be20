// The component of a load entity: the asynchronous load of one level asset, when
// it was asked for and by which address.
#pragma once

#include <string>

#include "engine/content/AssetHandle.h"

namespace Modules::LevelSpawner {

struct LevelAssetLoad {
  Engine::AssetHandle Handle;
  float StartTime = 0.0f;
  std::string TargetAddres;
};

}  // namespace Modules::LevelSpawner
