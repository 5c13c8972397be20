// The glue between the scene manager and scene files: scene index i is the i-th
// file of project/scenes.json. A broken scene file is refused whole (its errors
// logged) and the current scene stays.
#pragma once

#include <memory>
#include <string>

#include "engine/content/ContentRoot.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

// The scene list is read at each load, so an edited list counts at the next one.
void InstallSceneLoading(SceneManager& manager, std::shared_ptr<const ContentRoot> root = ProgramContent(),
                         AssetCache& cache = Assets());

// Reads `file` and makes its objects in `scene`; false, with the errors logged,
// when the file cannot be used (nothing is made then).
bool BuildSceneFromFile(Scene& scene, const ContentRoot& root, const std::string& file, AssetCache& cache = Assets());

}  // namespace Engine
