/*
 * Local position, rotation and scale are the stored state, and world values are derived from them
 * on demand. Setters write a local value and call MarkDirty, which flags the subtree; the next
 * world read goes through Refresh, which brings the parents up to date first. World setters
 * convert into the parent's space and then use the local setters. SetParent moves a transform
 * between a parent's child list and the scene's root list, and can recompute the local values so
 * that the object does not appear to move.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
// Gives the fallback when the divisor is close to zero, since under a parent flattened to scale 0
// no local scale can produce the wanted world scale and dividing would give infinity or NaN.
float SafeDivide(float value, float by, float fallback) { return std::abs(by) > Math::Epsilon ? value / by : fallback; }
}  // namespace

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == _parent) return;
  RM_ASSERT(parent == nullptr || !parent->IsChildOf(*this),
            "a transform cannot be parented under itself or a descendant");
  RM_ASSERT(parent == nullptr || &parent->_object.GetScene() == &_object.GetScene(),
            "objects of different scenes cannot be parented");
  // Refused before anything is touched, so both the hierarchy and the local values stay as they
  // were.
  if (_object.IsBeingDestroyed() || (parent != nullptr && parent->_object.IsBeingDestroyed())) {
    Log::Error("Transform: cannot reparent '" + _object.Name() + "' while it or its new parent is being destroyed");
    return;
  }
  // World values are read before the parent changes, because a dirty transform would otherwise be
  // rebuilt through the new parent. They are held as copies, as Rotation() returns a reference
  // into the cache that Refresh overwrites.
  const Vec3 position = Position();
  const Quat rotation = Rotation();
  const Vec3 scale = LossyScale();

  Scene& scene = _object.GetScene();
  if (_parent == nullptr) {
    scene.RemoveRoot(_object);
  } else {
    DetachFromParent();
  }
  if (parent == nullptr) {
    scene.AddRoot(_object);
  } else {
    AttachTo(parent);
  }

  if (worldPositionStays) {
    if (parent == nullptr) {
      _localPosition = position;
      _localRotation = rotation;
      _localScale = scale;
    } else {
      _localPosition = parent->InverseTransformPoint(position);
      // World rotation is parent rotation times local rotation, so the parent's inverse goes on
      // the left. Normalizing keeps rounding errors from building up over repeated reparenting.
      _localRotation = Math::Normalize(Math::Inverse(parent->Rotation()) * rotation);
      const Vec3 parentScale = parent->LossyScale();
      // Divided per axis: a world scale of 6 under a parent scale of 2 becomes a local 3. An axis
      // where the parent's scale is near zero keeps its current local scale.
      _localScale = {SafeDivide(scale.x, parentScale.x, _localScale.x),
                     SafeDivide(scale.y, parentScale.y, _localScale.y),
                     SafeDivide(scale.z, parentScale.z, _localScale.z)};
    }
  }
  // Needed even when the world pose is kept: the cached matrix came through the old parent, and a
  // clean child under a dirty parent would break the rule that lets MarkDirty stop early.
  MarkDirty();
  scene.UpdateHierarchy(_object);
}

void Transform::AttachTo(Transform* parent) {
  _parent = parent;
  parent->_children.push_back(this);
  _object.GetScene().TouchStructure(&_object);
}

void Transform::DetachFromParent() {
  if (_parent == nullptr) return;
  // Reported while _parent is still set, as the old parent is the object whose children change.
  // Afterwards the transform is in no list until the caller attaches it or adds it to the roots.
  _object.GetScene().TouchStructure(&_parent->_object);
  auto& siblings = _parent->_children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  _parent = nullptr;
}

Transform& Transform::Root() {
  Transform* t = this;
  while (t->_parent != nullptr) t = t->_parent;
  return *t;
}

Transform& Transform::GetChild(int index) const {
  RM_ASSERT(index >= 0 && index < ChildCount(), "child index out of range");
  return *_children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (_parent == nullptr) return _object.GetScene().RootIndex(_object);
  const auto& siblings = _parent->_children;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (_parent == nullptr) {
    _object.GetScene().SetRootIndex(_object, index);
    return;
  }
  _object.GetScene().TouchStructure(&_object);
  auto& siblings = _parent->_children;
  // Removed before inserting, so the index is the final position among the siblings: moving A to 1
  // in A, B, C leaves B, C and then gives B, A, C. An index past the end is clamped to the end.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Walks one name per step and follows the first child that matches, without going back to try a
// later sibling of the same name. An empty path, a leading slash or a doubled slash gives null,
// while one trailing slash is accepted.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty()) return nullptr;
    const Transform* next = nullptr;
    for (const Transform* child : current->_children) {
      if (child->_object.Name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->_parent) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::SetLocalPosition(const Vec3& position) {
  _localPosition = position;
  MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
  _localRotation = rotation;
  MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
  _localScale = scale;
  MarkDirty();
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

void Transform::SetPosition(const Vec3& position) {
  SetLocalPosition(_parent == nullptr ? position : _parent->InverseTransformPoint(position));
}

const Quat& Transform::Rotation() const {
  Refresh();
  return _worldRotation;
}

void Transform::SetRotation(const Quat& rotation) {
  SetLocalRotation(_parent == nullptr ? rotation : Math::Normalize(Math::Inverse(_parent->Rotation()) * rotation));
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
  SetPosition(position);
  SetRotation(rotation);
}

// With skew the matrix also has values off the diagonal, which are dropped here. A mirrored axis
// can show up as a negative scale.
Vec3 Transform::LossyScale() const {
  // The world matrix with the world rotation taken out leaves scale on the diagonal.
  const glm::mat3 unrotated = glm::mat3_cast(Math::Inverse(Rotation())) * glm::mat3(LocalToWorld());
  return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

Vec3 Transform::Forward() const { return Rotation() * Math::Forward; }
Vec3 Transform::Right() const { return Rotation() * Math::Right; }
Vec3 Transform::Up() const { return Rotation() * Math::Up; }

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  SetRotation(Math::LookRotation(target - Position(), worldUp));
}

// The fourth component of 1 lets the matrix's translation apply; TransformVector passes 0 to leave
// it out.
Vec3 Transform::TransformPoint(const Vec3& localPoint) const { return Vec3(LocalToWorld() * Vec4(localPoint, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& worldPoint) const {
  return Vec3(WorldToLocal() * Vec4(worldPoint, 1.0f));
}

Vec3 Transform::TransformDirection(const Vec3& localDirection) const { return Rotation() * localDirection; }

Vec3 Transform::InverseTransformDirection(const Vec3& worldDirection) const {
  return Math::Inverse(Rotation()) * worldDirection;
}

Vec3 Transform::TransformVector(const Vec3& localVector) const {
  return Vec3(LocalToWorld() * Vec4(localVector, 0.0f));
}

Vec3 Transform::InverseTransformVector(const Vec3& worldVector) const {
  return Vec3(WorldToLocal() * Vec4(worldVector, 0.0f));
}

const Mat4& Transform::LocalToWorld() const {
  Refresh();
  return _localToWorld;
}

// Inverted anew on each call and not cached, so code converting many points should keep the
// result.
Mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

// Equals translation times rotation times scale: scaling the rotation's columns applies scale
// first, along the local axes. With scale 2 on x, no rotation and position (5, 0, 0), the local
// point (1, 0, 0) lands at (7, 0, 0).
Mat4 Transform::LocalMatrix() const {
  Mat4 m = glm::mat4_cast(_localRotation);
  m[0] *= _localScale.x;
  m[1] *= _localScale.y;
  m[2] *= _localScale.z;
  m[3] = Vec4(_localPosition, 1.0f);
  return m;
}

void Transform::MarkDirty() {
  // A dirty transform's descendants are all dirty already (a child is only cleaned
  // after its parent), so the walk stops at the first dirty one.
  if (_dirty) return;
  _dirty = true;
  _hasChanged = true;
  for (Transform* child : _children) child->MarkDirty();
}

// The calls on the parent refresh it first, recursing up to the nearest clean ancestor, so a
// transform never becomes clean while its parent is dirty. Rotation is cached separately because
// the matrix also carries scale.
void Transform::Refresh() const {
  if (!_dirty) return;
  if (_parent == nullptr) {
    _localToWorld = LocalMatrix();
    _worldRotation = _localRotation;
  } else {
    _localToWorld = _parent->LocalToWorld() * LocalMatrix();
    _worldRotation = Math::Normalize(_parent->Rotation() * _localRotation);
  }
  _dirty = false;
}

}  // namespace Engine
