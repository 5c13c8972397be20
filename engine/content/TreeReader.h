// The pieces behind ContentFiles.h: reading an object tree with its prefab uses
// expanded, resolving its references, and following asset references with cycle
// and depth checks. Internal to the content layer.
#pragma once

#include <memory>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/ContentTree.h"
#include "engine/scene/AssetCache.h"

namespace Engine {

class ContentRoot;

namespace ContentRead {

// A scene file ({"objects": [...]}) or a prefab-format file (one root object).
// Null, with errors added, when anything in it is wrong.
std::shared_ptr<ContentTree> ReadTree(const ContentRoot& root, AssetCache& cache, const std::string& file, bool isScene,
                                      ContentErrors& errors);

// Points every reference at its object or component, and numbers the objects.
void ResolveTree(ContentTree& tree, ContentErrors& errors);

// The asset a field at (`fromFile`, `pointer`) names by `path`. Null with errors
// when it is missing, broken, part of a cycle or too deep a chain.
std::shared_ptr<const Asset> LoadReferencedAsset(const ContentRoot& root, AssetCache& cache,
                                                 const std::string& fromFile, const std::string& path,
                                                 const std::string& pointer, ContentErrors& errors);

// Marks a file as being read on this thread for as long as it lives, so a
// reference back to it is seen as a cycle.
class AssetChainGuard {
 public:
  explicit AssetChainGuard(const std::string& file);
  ~AssetChainGuard();
  AssetChainGuard(const AssetChainGuard&) = delete;
  AssetChainGuard& operator=(const AssetChainGuard&) = delete;
};

}  // namespace ContentRead
}  // namespace Engine
