// Position, rotation and scale of a scene object, its place in the hierarchy
// (parent and ordered children), and world values derived through the parents.
// World matrices are cached and rebuilt only after something above them moved,
// since physics and drawing read them every frame.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : _object(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& Object() const { return _object; }

  // Hierarchy. Children keep their order; roots are ordered by the scene.
  Transform* Parent() const { return _parent; }
  // With `worldPositionStays`, the world position, rotation and (as far as it can be
  // kept) scale stay as they were; otherwise the local values stay. Parenting under
  // oneself or a descendant is a programmer error.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Transform& GetChild(int index) const;
  const std::vector<Transform*>& Children() const { return _children; }
  int GetSiblingIndex() const;
  // Clamped to the valid range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // Descendant by child names separated by '/', e.g. "Body/Hand"; null when missing.
  Transform* Find(std::string_view path) const;
  // True when `ancestor` is this transform or one of its ancestors.
  bool IsChildOf(const Transform& ancestor) const;

  // Local values, relative to the parent.
  const Vec3& LocalPosition() const { return _localPosition; }
  void SetLocalPosition(const Vec3& position);
  const Quat& LocalRotation() const { return _localRotation; }
  void SetLocalRotation(const Quat& rotation);
  const Vec3& LocalScale() const { return _localScale; }
  void SetLocalScale(const Vec3& scale);
  Vec3 LocalEulerAngles() const { return Math::EulerAngles(_localRotation); }
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Math::Euler(degrees)); }

  // World values.
  Vec3 Position() const;
  void SetPosition(const Vec3& position);
  const Quat& Rotation() const;
  void SetRotation(const Quat& rotation);
  void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
  Vec3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
  // World scale as far as a scale can describe it (exact without skew from rotated,
  // non-uniformly scaled parents).
  Vec3 LossyScale() const;
  Vec3 Forward() const;  // local +z in world
  Vec3 Right() const;    // local +x in world
  Vec3 Up() const;       // local +y in world
  // Turns the forward axis towards `target` (a world point).
  void LookAt(const Vec3& target, const Vec3& worldUp = Math::Up);
  void Translate(const Vec3& worldOffset) { SetPosition(Position() + worldOffset); }

  Vec3 TransformPoint(const Vec3& localPoint) const;
  Vec3 InverseTransformPoint(const Vec3& worldPoint) const;
  // Directions turn but do not scale; vectors turn and scale.
  Vec3 TransformDirection(const Vec3& localDirection) const;
  Vec3 InverseTransformDirection(const Vec3& worldDirection) const;
  Vec3 TransformVector(const Vec3& localVector) const;
  Vec3 InverseTransformVector(const Vec3& worldVector) const;

  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const;
  Mat4 LocalMatrix() const;

  // Set whenever this transform's world values may have changed; readers (physics
  // syncing kinematic bodies, for one) clear it after they have caught up.
  bool HasChanged() const { return _hasChanged; }
  void SetHasChanged(bool changed) { _hasChanged = changed; }

 private:
  friend class Scene;
  void MarkDirty();
  void Refresh() const;
  void AttachTo(Transform* parent);  // hierarchy only; no world value kept
  void DetachFromParent();

  SceneObject& _object;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vec3 _localPosition{0.0f};
  Quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 _localScale{1.0f};
  mutable Mat4 _localToWorld{1.0f};
  mutable Quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool _dirty = false;
  bool _hasChanged = true;
};

}  // namespace Engine
