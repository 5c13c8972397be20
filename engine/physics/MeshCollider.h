// A triangle mesh collider for level geometry: vertices in the object's space and
// three vertex indices per triangle. It collides as static (or kinematic, under a
// kinematic body): a dynamic body gets no shape from it. Bodies rest on a skin 2 cm
// above the triangles; rays see the bare surface.
#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider : public Collider {
 public:
  const std::vector<Vec3>& Vertices() const { return _vertices; }
  const std::vector<int>& Triangles() const { return _triangles; }
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);

  ColliderGeometry Geometry() const override;
  static void Describe(FieldList<MeshCollider>& f);

 private:
  std::vector<Vec3> _vertices;
  std::vector<int> _triangles;
};

}  // namespace Engine
