/*
 * Tracks the enabled cameras and converts between world points and screen pixels. OnEnable and
 * OnDisable keep one shared list whose order decides what Main returns. WorldToScreenPoint goes
 * through the view and projection matrices, while the way back uses ViewDirection and the camera's
 * pose without inverting them, so a change to one path must be matched in the other.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

// Enable order decides which camera is "the" main one; handles, so a camera
// freed without its callbacks can never be handed out.
std::vector<ComponentHandle<Camera>>& EnabledCameras() {
  static std::vector<ComponentHandle<Camera>> cameras;
  return cameras;
}

// The field is public, so it is limited at each use: the tangent of half the angle is 0 at 0
// degrees and unbounded at 180.
float ClampedFov(float degrees) { return Math::Clamp(degrees, 1.0f, 179.0f); }

}  // namespace

void Camera::Describe(FieldList<Camera>& f) {
  f.Field("FieldOfView", &Camera::FieldOfView);
  f.Field("NearClipPlane", &Camera::NearClipPlane);
  f.Field("FarClipPlane", &Camera::FarClipPlane);
  f.Field("IsMain", &Camera::IsMain);
}

Camera* Camera::Main() {
  for (const auto& handle : EnabledCameras()) {
    Camera* camera = handle.Get();
    // IsMain is read on each call, so changing it takes effect without enabling the camera again.
    if (camera != nullptr && camera->IsMain && camera->IsActiveAndEnabled()) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> out;
  for (const auto& handle : EnabledCameras()) {
    Camera* camera = handle.Get();
    if (camera != nullptr && camera->IsActiveAndEnabled()) out.push_back(camera);
  }
  return out;
}

void Camera::OnEnable() {
  auto& cameras = EnabledCameras();
  std::erase_if(cameras, [](const ComponentHandle<Camera>& h) { return h.Get() == nullptr; });
  // A camera that is enabled again goes to the end of the order.
  cameras.emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(EnabledCameras(),
                [this](const ComponentHandle<Camera>& h) { return h.Get() == nullptr || h.Get() == this; });
}

void Camera::SetPixelSize(int width, int height) {
  // At least 1, because Aspect() and ViewDirection divide by these.
  _pixelWidth = std::max(1, width);
  _pixelHeight = std::max(1, height);
}

Mat4 Camera::ViewMatrix() const {
  // The camera's own frame (x right, y up, z forward) is view space, so the view
  // is the inverse of its unscaled world pose.
  const Transform& t = GetTransform();
  // The conjugate equals the inverse only for a unit quaternion, hence the Normalize.
  const Mat4 rotation = glm::mat4_cast(glm::conjugate(Math::Normalize(t.Rotation())));
  return rotation * glm::translate(Mat4(1.0f), -t.Position());
}

Mat4 Camera::ProjectionMatrix() const {
  const float nearPlane = std::max(NearClipPlane, 1e-4f);
  // Keeps the depth range from being empty: near 0.3 with far 0.1 gives a far plane of 0.3003.
  const float farPlane = std::max(FarClipPlane, nearPlane * 1.001f);
  return glm::perspectiveLH_NO(ClampedFov(FieldOfView) * Math::Deg2Rad, Aspect(), nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix() * view;
  // A point in the camera's plane has no projection; keep it finite.
  const float w = std::abs(clip.w) < 1e-6f ? (clip.w < 0.0f ? -1e-6f : 1e-6f) : clip.w;
  // Maps -1..1 to 0..width: with a width of 540, 0 lands on pixel 270.
  const float x = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(_pixelWidth);
  const float y = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(_pixelHeight);
  return {x, y, view.z};
}

Vec3 Camera::ViewDirection(const Vec2& screen) const {
  const float ndcX = screen.x / static_cast<float>(_pixelWidth) * 2.0f - 1.0f;
  const float ndcY = screen.y / static_cast<float>(_pixelHeight) * 2.0f - 1.0f;
  const float tanHalf = std::tan(ClampedFov(FieldOfView) * Math::Deg2Rad * 0.5f);
  // With z at 1, multiplying by a depth gives the point at that depth along the forward axis.
  return {ndcX * tanHalf * Aspect(), ndcY * tanHalf, 1.0f};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Transform& t = GetTransform();
  const Quat rotation = Math::Normalize(t.Rotation());
  const Vec3 view = ViewDirection(screen);
  Ray ray;
  // Scaled before normalising, so the origin lies on the near plane even for pixels off centre.
  ray.Origin = t.Position() + rotation * (view * std::max(NearClipPlane, 0.0f));
  ray.Direction = Math::Normalize(rotation * view);
  return ray;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Transform& t = GetTransform();
  return t.Position() + Math::Normalize(t.Rotation()) * (ViewDirection(Vec2(screen)) * screen.z);
}

}  // namespace Engine
