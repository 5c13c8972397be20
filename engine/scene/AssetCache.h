// Loads each asset once per path and hands out the shared, read-only instance.
// How a path becomes an asset is the content layer's business: it installs a
// loader; a call may also bring its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Demangle.h"

namespace Engine {

class AssetCache {
 public:
  // Returns the new asset, or null after logging why it could not be loaded.
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& path)>;

  void SetLoader(Loader loader);

  // Null when the path cannot be loaded (not cached, so a fixed file loads later)
  // or holds an asset of another type (logged).
  template <class T>
  std::shared_ptr<const T> Load(const std::string& path) {
    return Cast<T>(path, LoadAny(path, nullptr));
  }
  template <class T>
  std::shared_ptr<const T> Load(const std::string& path, const Loader& loader) {
    return Cast<T>(path, LoadAny(path, &loader));
  }
  std::shared_ptr<const Asset> LoadAny(const std::string& path, const Loader* loader = nullptr);

  bool IsLoaded(const std::string& path) const;
  size_t Count() const;
  void Clear();

 private:
  template <class T>
  static std::shared_ptr<const T> Cast(const std::string& path, const std::shared_ptr<const Asset>& asset) {
    if (asset == nullptr) return nullptr;
    auto typed = std::dynamic_pointer_cast<const T>(asset);
    if (typed == nullptr) {
      Log::Error("AssetCache: '" + path + "' is a " + ReadableTypeName(typeid(*asset)) + ", not a " +
                 ReadableTypeName(typeid(T)));
    }
    return typed;
  }

  mutable std::mutex _mutex;  // level loading reads settings on a worker thread
  std::map<std::string, std::shared_ptr<const Asset>, std::less<>> _assets;
  Loader _loader;
};

// The program's cache.
AssetCache& Assets();

}  // namespace Engine
