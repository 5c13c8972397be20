// A sphere collider; its radius grows with the largest axis of its object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
 public:
  float Radius() const { return _radius; }
  void SetRadius(float radius);

  ColliderGeometry Geometry() const override;
  static void Describe(FieldList<SphereCollider>& f);

 private:
  float _radius = 0.5f;
};

}  // namespace Engine
