#include "engine/scene/AssetCache.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/scene/SettingsAsset.h"

namespace Engine {

Asset::~Asset() = default;
SettingsAsset::~SettingsAsset() = default;

void AssetCache::SetLoader(Loader loader) {
  std::lock_guard lock(_mutex);
  _loader = std::move(loader);
}

std::shared_ptr<const Asset> AssetCache::LoadAny(const std::string& path, const Loader* loader) {
  // Paths being loaded on this thread: an asset that needs itself would recurse forever.
  thread_local std::vector<std::string> loading;
  Loader fallback;
  {
    std::lock_guard lock(_mutex);
    if (auto it = _assets.find(path); it != _assets.end()) return it->second;
    if (loader == nullptr) fallback = _loader;
  }
  const Loader& load = loader != nullptr ? *loader : fallback;
  if (!load) {
    Log::Error("AssetCache: no loader is installed for '" + path + "'");
    return nullptr;
  }
  if (std::find(loading.begin(), loading.end(), path) != loading.end()) {
    Log::Error("AssetCache: '" + path + "' refers to itself while loading");
    return nullptr;
  }
  // Loading runs unlocked: loaders load the assets they refer to through the cache.
  loading.push_back(path);
  std::shared_ptr<Asset> asset = load(path);
  loading.pop_back();
  if (asset == nullptr) return nullptr;
  if (asset->Path().empty()) asset->SetPath(path);
  if (asset->Name().empty()) asset->SetName(std::filesystem::path(path).stem().string());

  std::lock_guard lock(_mutex);
  // Another thread may have loaded it meanwhile; everyone shares the first one.
  return _assets.emplace(path, std::move(asset)).first->second;
}

bool AssetCache::IsLoaded(const std::string& path) const {
  std::lock_guard lock(_mutex);
  return _assets.find(path) != _assets.end();
}

size_t AssetCache::Count() const {
  std::lock_guard lock(_mutex);
  return _assets.size();
}

void AssetCache::Clear() {
  std::lock_guard lock(_mutex);
  _assets.clear();
}

AssetCache& Assets() {
  static AssetCache cache;
  return cache;
}

}  // namespace Engine
