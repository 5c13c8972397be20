/*
 * Mesh data is copied into static GPU buffers once, and a vertex array remembers their layout. The
 * per-instance attributes are only enabled at construction; DrawInstanced gives them their buffer
 * and offset before each draw. The bounds are computed up front, so the source mesh need not be
 * kept.
 */
#include "engine/render/GpuMesh.h"

#include <cstdint>

#include "engine/core/Assert.h"
#include "engine/render/Gl.h"

namespace Engine {
namespace {

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); }

}  // namespace

GpuMesh::GpuMesh(const MeshData& mesh)
    : _indexCount(static_cast<int>(mesh.Indices.size())),
      _boundsCenter(mesh.BoundsCenter()),
      _boundsRadius(mesh.BoundsRadius()) {
  RM_ASSERT(mesh.IsValid(), "a mesh with indices out of range or a partial triangle");
  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ebo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices.size() * sizeof(MeshVertex)),
               mesh.Vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, Position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, Normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, Uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, Color)));
  // A divisor of 1 advances these attributes once per instance instead of once per vertex. They
  // have no source until DrawInstanced sets one.
  for (GLuint location = 4; location <= 8; ++location) {
    glEnableVertexAttribArray(location);
    glVertexAttribDivisor(location, 1);
  }
  // The index buffer binding is part of the vertex array's state, so it must be made while that
  // array is bound and not be undone before line of unbinding below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices.size() * sizeof(uint32_t)),
               mesh.Indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

GpuMesh::~GpuMesh() {
  glDeleteVertexArrays(1, &_vao);
  glDeleteBuffers(1, &_vbo);
  glDeleteBuffers(1, &_ebo);
}

void GpuMesh::DrawInstanced(unsigned buffer, size_t offset, int count) const {
  glBindVertexArray(_vao);
  // Each glVertexAttribPointer call captures the buffer bound here, so this has to come first.
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(InstanceData);
  // A matrix attribute takes four locations, one per column of 16 bytes: with an offset of 160,
  // column 2 is read from byte 192.
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(offset + offsetof(InstanceData, Model) + column * sizeof(Vec4)));
  }
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(InstanceData, Color)));
  glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr, count);
}

}  // namespace Engine
