// The GPU meshes a renderer has made, by the name a MeshRenderer gives: built-in
// primitives are generated on first use, other names are model assets loaded
// through a loader (the program's asset cache by default). A name that cannot be
// made is logged once and then skipped quietly.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/render/GpuMesh.h"
#include "engine/render/Model.h"

namespace Engine {

class MeshLibrary {
 public:
  using ModelLoader = std::function<std::shared_ptr<const Model>(const std::string& path)>;

  MeshLibrary();
  void SetModelLoader(ModelLoader loader) { _loader = std::move(loader); }

  // Null when `name` is neither a primitive nor a loadable model.
  const GpuMesh* Get(const std::string& name);
  size_t Count() const { return _meshes.size(); }

 private:
  ModelLoader _loader;
  std::map<std::string, std::unique_ptr<GpuMesh>, std::less<>> _meshes;
  std::set<std::string, std::less<>> _failed;
};

}  // namespace Engine
