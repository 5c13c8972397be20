/*
 * Ties collider components to their scene's physics world and turns each shape's settings into a
 * plain geometry record. Enabling adds the collider to the world, if the scene has one, and
 * disabling removes it. Setters store their value and then call ShapeChanged, which tells the
 * world only while the collider has an entry there, so values can also be set outside a world.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WorldState.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Describe(FieldList<Collider>& f) {
  f.Field("IsTrigger", &Collider::_isTrigger)
      .Field("Center", &Collider::_center)
      .Field("Friction", &Collider::_friction)
      .Field("Bounciness", &Collider::_bounciness);
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::For(GetScene())) world->State().Add(*this);
}

void Collider::OnDisable() {
  // Uses the world the collider is in and does not look one up again by scene.
  if (_world != nullptr) _world->State().Remove(*this);
}

void Collider::ShapeChanged() {
  if (_entry != nullptr) _world->State().ColliderChanged(*_entry);
}

void Collider::SetIsTrigger(bool trigger) {
  // An unchanged value stops here, which spares the world a needless update.
  if (_isTrigger == trigger) return;
  _isTrigger = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
  if (_center == center) return;
  _center = center;
  ShapeChanged();
}

void Collider::SetFriction(float friction) {
  if (_friction == friction) return;
  _friction = std::max(friction, 0.0f);
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  if (_bounciness == bounciness) return;
  // Kept between 0 and 1, so 1.5 is stored as 1.
  _bounciness = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

// Null without an entry or without an owning body. The stored body is used unless the owner is
// marked dirty; then it is searched for.
Rigidbody* Collider::AttachedRigidbody() const {
  if (_entry == nullptr) return nullptr;
  // Until the next step or query the body may not have been looked up yet.
  const Detail::BodyEntry* body = _entry->OwnerDirty ? _world->State().FindOwner(*this, nullptr) : _entry->Body;
  return body != nullptr ? body->Component : nullptr;
}

void BoxCollider::Describe(FieldList<BoxCollider>& f) { f.Include<Collider>().Field("Size", &BoxCollider::_size); }

// Unlike the base class's setters, the shape setters do not compare first, so setting the same
// size again still reports a change.
void BoxCollider::SetSize(const Vec3& size) {
  _size = size;
  ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
  ColliderGeometry g;
  g.Shape = ColliderGeometry::Kind::Box;
  g.Size = _size;
  return g;
}

void SphereCollider::Describe(FieldList<SphereCollider>& f) {
  f.Include<Collider>().Field("Radius", &SphereCollider::_radius);
}

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
  ColliderGeometry g;
  g.Shape = ColliderGeometry::Kind::Sphere;
  g.Radius = _radius;
  return g;
}

void CapsuleCollider::Describe(FieldList<CapsuleCollider>& f) {
  f.Include<Collider>()
      .Field("Radius", &CapsuleCollider::_radius)
      .Field("Height", &CapsuleCollider::_height)
      .Enum("Direction", &CapsuleCollider::_direction, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
}

void CapsuleCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  _direction = axis;
  ShapeChanged();
}

ColliderGeometry CapsuleCollider::Geometry() const {
  ColliderGeometry g;
  g.Shape = ColliderGeometry::Kind::Capsule;
  g.Radius = _radius;
  g.Height = _height;
  // Relies on the enum's values being 0, 1 and 2 for x, y and z; Y gives 1.
  g.Axis = static_cast<int>(_direction);
  return g;
}

void MeshCollider::Describe(FieldList<MeshCollider>& f) {
  f.Include<Collider>().Field("Vertices", &MeshCollider::_vertices).Field("Triangles", &MeshCollider::_triangles);
}

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  _vertices = std::move(vertices);
  _triangles = std::move(triangles);
  ShapeChanged();
}

ColliderGeometry MeshCollider::Geometry() const {
  ColliderGeometry g;
  g.Shape = ColliderGeometry::Kind::Mesh;
  // Points at the collider's own arrays instead of copying them, so the record must not outlive
  // the collider, and SetMesh changes what it shows.
  g.Vertices = &_vertices;
  g.Triangles = &_triangles;
  return g;
}

Transform* Collision::GetTransform() const {
  // The handle reads null once the object is destroyed, hence the check.
  SceneObject* o = Object.Get();
  return o != nullptr ? &o->GetTransform() : nullptr;
}

}  // namespace Engine
