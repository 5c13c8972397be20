/*
 * A mesh name is resolved once and its outcome, mesh or failure, is remembered for later calls.
 * Making a mesh uploads it, so Get needs a current GL context. Returned pointers belong to the
 * library and last as long as it does.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/core/Log.h"
#include "engine/render/Primitives.h"
#include "engine/scene/AssetCache.h"

namespace Engine {

MeshLibrary::MeshLibrary() {
  _loader = [](const std::string& path) { return Assets().Load<Model>(path); };
}

const GpuMesh* MeshLibrary::Get(const std::string& name) {
  if (auto it = _meshes.find(name); it != _meshes.end()) return it->second.get();
  if (_failed.contains(name)) return nullptr;
  std::unique_ptr<GpuMesh> made;
  // Primitives are tried first, so a model of the same name is not reached.
  if (std::optional<MeshData> primitive = Primitives::Make(name)) {
    made = std::make_unique<GpuMesh>(*primitive);
  } else if (name.empty()) {
    Log::Error("Renderer: a MeshRenderer names no mesh");
  } else if (std::shared_ptr<const Model> model = _loader ? _loader(name) : nullptr) {
    made = std::make_unique<GpuMesh>(model->Mesh);
  } else {
    Log::Error("Renderer: no mesh '" + name + "' (not a primitive, and no model loaded from that path)");
  }
  if (made == nullptr) {
    // Failed names are not tried again, even after SetModelLoader.
    _failed.insert(name);
    return nullptr;
  }
  return _meshes.emplace(name, std::move(made)).first->second.get();
}

}  // namespace Engine
