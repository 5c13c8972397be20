// Reading content files into what the game uses: scene files into object trees,
// prefab and level files into Prefab assets, settings files into settings
// assets. A file with any problem is refused whole: the result is null and
// every problem found is added to `errors`. Asset references met on the way are
// loaded once per path through `cache`.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/ContentTree.h"
#include "engine/content/Prefab.h"
#include "engine/scene/AssetCache.h"
#include "engine/scene/SettingsAsset.h"

namespace Engine {

// What a file is, by its folder: scenes/, prefabs/ and levels/ (prefab format),
// settings/, project/, anything else.
enum class ContentKind { Scene, Prefab, Settings, Project, Other };
ContentKind KindOf(const std::string& file);

std::shared_ptr<const ContentTree> ReadSceneFile(const ContentRoot& root, const std::string& file,
                                                 ContentErrors& errors, AssetCache& cache = Assets());
std::shared_ptr<Prefab> ReadPrefabFile(const ContentRoot& root, const std::string& file, ContentErrors& errors,
                                       AssetCache& cache = Assets());
std::shared_ptr<SettingsAsset> ReadSettingsFile(const ContentRoot& root, const std::string& file, ContentErrors& errors,
                                                AssetCache& cache = Assets());

// Reads the asset kind of a folder. Later layers add theirs (animator
// controllers, say) with RegisterAssetFolder("animations/", ...).
using AssetFileReader =
    std::function<std::shared_ptr<Asset>(const ContentRoot&, const std::string& file, ContentErrors&, AssetCache&)>;
void RegisterAssetFolder(std::string folder, AssetFileReader reader);
// True when some kind of asset was registered for the folder of `file`.
bool HasAssetReader(const std::string& file);
// Any asset file by its folder; null with errors when it cannot be read.
std::shared_ptr<Asset> ReadAssetFile(const ContentRoot& root, const std::string& file, ContentErrors& errors,
                                     AssetCache& cache = Assets());

// Makes `cache` load asset paths from `root`, logging the errors of a broken file.
void InstallContentAssets(std::shared_ptr<const ContentRoot> root, AssetCache& cache = Assets());

}  // namespace Engine
