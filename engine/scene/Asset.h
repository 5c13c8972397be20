// The base of shared, read-only content (settings, prefabs, meshes, ...) and the
// reference a component field holds to one.
#pragma once

#include <memory>
#include <string>

namespace Engine {

class Asset {
 public:
  virtual ~Asset();
  // The path it was loaded from and its own name (the file's stem unless the
  // content names it).
  const std::string& Path() const { return _path; }
  const std::string& Name() const { return _name; }
  void SetPath(std::string path) { _path = std::move(path); }
  void SetName(std::string name) { _name = std::move(name); }

 private:
  std::string _path;
  std::string _name;
};

// A field that names an asset by path; `Target` is filled when content resolves it.
template <class T>
struct AssetRef {
  std::string Path;
  std::shared_ptr<const T> Target;

  const T* Get() const { return Target.get(); }
  const T* operator->() const { return Target.get(); }
  explicit operator bool() const { return Target != nullptr; }
};

}  // namespace Engine
