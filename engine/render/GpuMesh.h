// A mesh uploaded to the GPU (vertex array, vertex and index buffers), drawn
// instanced: per-instance model matrices and colours come from a separate buffer
// that the caller binds at an offset before each draw. Attribute locations:
//   0 position, 1 normal, 2 uv, 3 vertex colour,
//   4-7 instance model matrix (one column each), 8 instance colour.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace Engine {

// One drawn copy of a mesh, as the instance buffer holds it.
struct InstanceData {
  Mat4 Model{1.0f};
  Vec4 Color{1.0f};  // the material colour, display-encoded as authored
};
static_assert(sizeof(InstanceData) == 80, "the instance layout the shaders read");

class GpuMesh {
 public:
  // Needs a current GL context; `mesh` must be valid.
  explicit GpuMesh(const MeshData& mesh);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Points the instance attributes at `buffer` from byte `offset` on, then draws
  // `count` instances. The vertex array stays bound.
  void DrawInstanced(unsigned buffer, size_t offset, int count) const;

  int IndexCount() const { return _indexCount; }
  int TriangleCount() const { return _indexCount / 3; }
  Vec3 BoundsCenter() const { return _boundsCenter; }
  float BoundsRadius() const { return _boundsRadius; }

 private:
  unsigned _vao = 0;
  unsigned _vbo = 0;
  unsigned _ebo = 0;
  int _indexCount = 0;
  Vec3 _boundsCenter{0.0f};
  float _boundsRadius = 0.0f;
};

}  // namespace Engine
