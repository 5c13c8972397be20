// The project tables under project/: the layer table (layers.json), the scene
// list (scenes.json) and the asset addresses (addresses.json).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/LayerTable.h"

namespace Engine {

class ContentRoot;

namespace ProjectFiles {
inline constexpr const char* LayersFile = "project/layers.json";
inline constexpr const char* ScenesFile = "project/scenes.json";
inline constexpr const char* AddressesFile = "project/addresses.json";
}  // namespace ProjectFiles

// The built-in table when the file is missing; errors for a broken one (the
// built-in table is returned then too).
LayerTable ReadLayerTable(const ContentRoot& root, ContentErrors& errors);
// Scene index -> scene file. A missing list is an error: the game has no scene.
std::vector<std::string> ReadSceneList(const ContentRoot& root, ContentErrors& errors);
// Address -> content file. A missing file is an empty table.
std::map<std::string, std::string> ReadAddressTable(const ContentRoot& root, ContentErrors& errors);

}  // namespace Engine
