// A box collider: edge lengths `Size` around the collider's centre.
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
 public:
  const Vec3& Size() const { return _size; }
  void SetSize(const Vec3& size);

  ColliderGeometry Geometry() const override;
  static void Describe(FieldList<BoxCollider>& f);

 private:
  Vec3 _size{1.0f};
};

}  // namespace Engine
