// A capsule collider along one local axis: `Height` is end to end, caps included
// (never less than the diameter).
#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  float Radius() const { return _radius; }
  void SetRadius(float radius);
  float Height() const { return _height; }
  void SetHeight(float height);
  Axis Direction() const { return _direction; }
  void SetDirection(Axis axis);

  ColliderGeometry Geometry() const override;
  static void Describe(FieldList<CapsuleCollider>& f);

 private:
  float _radius = 0.5f;
  float _height = 2.0f;
  Axis _direction = Axis::Y;
};

}  // namespace Engine
