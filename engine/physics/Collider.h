// The base of the collider components: a shape (given by the subclass) placed at
// `Center` in its object's space and scaled with the object, a trigger flag, and
// surface friction and bounciness. A collider belongs to the nearest Rigidbody on
// its object or above it; without one it is static. It sits on its object's layer.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class PhysicsWorld;
class Rigidbody;
namespace Detail {
struct ColliderEntry;
struct WorldState;
}  // namespace Detail

// The shape in the collider's own units, before its object's scale.
struct ColliderGeometry {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind Shape = Kind::Box;
  Vec3 Size{1.0f};                              // box: edge lengths
  float Radius = 0.5f;                          // sphere, capsule
  float Height = 2.0f;                          // capsule: end to end, caps included
  int Axis = 1;                                 // capsule: 0 x, 1 y, 2 z
  const std::vector<Vec3>* Vertices = nullptr;  // mesh
  const std::vector<int>* Triangles = nullptr;  // mesh: three vertex indices each
};

class Collider : public SceneComponent {
 public:
  Collider();
  ~Collider() override;

  // A trigger reports what enters and leaves it and pushes nothing.
  bool IsTrigger() const { return _isTrigger; }
  void SetIsTrigger(bool trigger);
  const Vec3& Center() const { return _center; }
  void SetCenter(const Vec3& center);
  // Friction and bounciness of two touching surfaces are averaged; a body takes
  // them from its first collider.
  float Friction() const { return _friction; }
  void SetFriction(float friction);
  float Bounciness() const { return _bounciness; }
  void SetBounciness(float bounciness);

  // The body this collider is part of; null when static or out of a world.
  Rigidbody* AttachedRigidbody() const;
  // In a physics world now.
  bool IsSimulated() const { return _entry != nullptr; }

  virtual ColliderGeometry Geometry() const = 0;

  static void Describe(FieldList<Collider>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Subclasses call this when their shape changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct Detail::WorldState;

  bool _isTrigger = false;
  Vec3 _center{0.0f};
  float _friction = 0.6f;
  float _bounciness = 0.0f;

  PhysicsWorld* _world = nullptr;
  Detail::ColliderEntry* _entry = nullptr;
};

}  // namespace Engine
