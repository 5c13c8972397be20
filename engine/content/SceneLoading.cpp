/*
 * Turns a scene index into objects in a scene. The installed builder reads the scene list, picks
 * the file at the index and passes it to BuildSceneFromFile, which reads the complete tree before
 * it makes any object, so a broken file adds nothing.
 */
#include "engine/content/SceneLoading.h"

#include "engine/content/ContentFiles.h"
#include "engine/content/ProjectFiles.h"
#include "engine/core/Log.h"

namespace Engine {

bool BuildSceneFromFile(Scene& scene, const ContentRoot& root, const std::string& file, AssetCache& cache) {
  ContentErrors errors;
  std::shared_ptr<const ContentTree> tree = ReadSceneFile(root, file, errors, cache);
  if (tree == nullptr) {
    LogContentErrors(errors);
    Log::Error("SceneLoading: " + file + " has " + std::to_string(errors.size()) +
               (errors.size() == 1 ? " error" : " errors") + "; it is not loaded");
    return false;
  }
  InstantiateTree(scene, *tree);
  return true;
}

void InstallSceneLoading(SceneManager& manager, std::shared_ptr<const ContentRoot> root, AssetCache& cache) {
  // The builder shares ownership of the root but holds the cache by reference, so the cache must
  // outlive it.
  manager.SetSceneBuilder([root = std::move(root), &cache](int index, SceneManager& m) {
    ContentErrors errors;
    const std::vector<std::string> scenes = ReadSceneList(*root, errors);
    // A broken entry for another scene is that scene's business, said when it loads.
    const std::string own = "/scenes/" + std::to_string(index);
    // For index 1, an error at "/scenes/12" goes, while those at "/scenes/1" and "/scenes" stay.
    std::erase_if(errors, [&](const ContentError& e) { return e.Pointer.starts_with("/scenes/") && e.Pointer != own; });
    LogContentErrors(errors);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= scenes.size() || scenes[index].empty()) {
      Log::Error("SceneLoading: " + std::string(ProjectFiles::ScenesFile) + " lists no scene " + std::to_string(index));
      return false;
    }
    return BuildSceneFromFile(m.GetScene(), *root, scenes[index], cache);
  });
}

}  // namespace Engine
