#include "engine/content/Validation.h"

#include <algorithm>
#include <set>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentJson.h"
#include "engine/content/ProjectFiles.h"

namespace Engine {

namespace fs = std::filesystem;

ContentErrors ValidateContent(const fs::path& folder) {
  ContentErrors found;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    found.push_back({folder.string(), "", "the content folder does not exist"});
    return found;
  }
  const ContentRoot root(folder);
  found = root.ProjectErrors();
  // The game starts from the scene list, so a folder without one cannot be played.
  if (!fs::is_regular_file(folder / ProjectFiles::ScenesFile, ec)) {
    found.push_back(
        {ProjectFiles::ScenesFile, "", "missing: the game has no scene to start (index 0 is the start scene)"});
  }

  std::vector<std::string> files;
  std::vector<std::string> assetFiles;  // models and the like: read by the kind their folder registered
  for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string file = fs::relative(it->path(), folder, ec).generic_string();
    if (it->path().extension() == ".json") {
      files.push_back(file);
    } else if (HasAssetReader(file) && it->path().extension() != ".md") {
      assetFiles.push_back(file);
    }
  }
  std::sort(assetFiles.begin(), assetFiles.end());
  if (ec) found.push_back({folder.string(), "", "cannot list the content folder: " + ec.message()});
  std::sort(files.begin(), files.end());

  AssetCache cache;  // shared across the files, so each asset is read once
  // Assets that files refer to (a controller's clips, a material's texture) load
  // through this cache; their own errors are reported when their file's turn comes.
  cache.SetLoader([&root, &cache](const std::string& path) -> std::shared_ptr<Asset> {
    ContentErrors nested;
    std::shared_ptr<Asset> asset = ReadAssetFile(root, path, nested, cache);
    return nested.empty() ? asset : nullptr;
  });
  for (const std::string& file : files) {
    switch (KindOf(file)) {
      case ContentKind::Scene:
        ReadSceneFile(root, file, found, cache);
        break;
      case ContentKind::Prefab:
        ReadPrefabFile(root, file, found, cache);
        break;
      case ContentKind::Settings:
        ReadSettingsFile(root, file, found, cache);
        break;
      case ContentKind::Project:
        if (file == ProjectFiles::ScenesFile) {
          const size_t before = found.size();
          if (ReadSceneList(root, found).empty() && found.size() == before) {
            found.push_back({file, "/scenes", "lists no scene: the game needs at least its start scene (index 0)"});
          }
        } else if (file == ProjectFiles::AddressesFile) {
          ReadAddressTable(root, found);
        } else if (file != ProjectFiles::LayersFile) {
          found.push_back({file, "", "not a project file (project/ holds layers.json, scenes.json, addresses.json)"});
        }
        break;
      case ContentKind::Other:
        // Animation clips and controllers load as the game loads them; anything else is checked as JSON.
        if (HasAssetReader(file)) {
          ReadAssetFile(root, file, found, cache);
        } else {
          ContentJson::ReadFile(root, file, found);
        }
        break;
    }
  }

  for (const std::string& file : assetFiles) ReadAssetFile(root, file, found, cache);

  // A broken asset shows up with every file that refers to it; say it once.
  ContentErrors unique;
  std::set<std::tuple<std::string, std::string, std::string>> seen;
  for (ContentError& e : found) {
    if (seen.emplace(e.File, e.Pointer, e.Message).second) unique.push_back(std::move(e));
  }
  return unique;
}

}  // namespace Engine
