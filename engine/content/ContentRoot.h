// The content folder the game reads: where it is, and the project table every
// file is read against (the layer names). The program has one, chosen with
// --content or found by DefaultFolder().
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"
#include "engine/content/LayerTable.h"

namespace Engine {

class ContentRoot {
 public:
  // Reads project/layers.json; a missing one leaves the built-in table, a broken
  // one leaves it too and keeps the errors in ProjectErrors().
  explicit ContentRoot(std::filesystem::path folder);

  // "content" beside the executable, else the source tree's content folder, else
  // "content" in the working folder.
  static std::filesystem::path DefaultFolder();

  const std::filesystem::path& Folder() const { return _folder; }
  const LayerTable& Layers() const { return _layers; }
  const ContentErrors& ProjectErrors() const { return _projectErrors; }

  // The file a content path ("prefabs/plank.json") names. Nothing, with the reason
  // in `error`, for an empty or absolute path or one that climbs out with "..".
  std::optional<std::filesystem::path> Locate(std::string_view relative, std::string* error = nullptr) const;

 private:
  std::filesystem::path _folder;
  LayerTable _layers;
  ContentErrors _projectErrors;
};

// The program's content, made from DefaultFolder() on first use. Loads that are
// running keep the root they started with.
std::shared_ptr<const ContentRoot> ProgramContent();
void SetContentFolder(const std::filesystem::path& folder);

}  // namespace Engine
