// The perspective camera the scene is seen through, and the conversions between
// world points and screen pixels that gameplay and UI need. It does no drawing
// itself, so it works the same in headless runs.
//
// The view is left-handed: looking along the camera's +z with +y up, +x is to the
// right of the screen. Screen pixels have their origin at the bottom-left, y up.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Ray.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

class Camera : public SceneComponent {
 public:
  // The portrait screen a phone shows; what a camera assumes until the renderer
  // or the app tells it the real size.
  static constexpr int DefaultPixelWidth = 540;
  static constexpr int DefaultPixelHeight = 960;

  float FieldOfView = 60.0f;  // vertical, degrees
  float NearClipPlane = 0.3f;
  float FarClipPlane = 1000.0f;
  bool IsMain = true;  // a candidate for Main()

  static void Describe(FieldList<Camera>& f);

  // The first enabled camera (in the order they were enabled) flagged IsMain on an
  // active object; null when there is none.
  static Camera* Main();
  // Every enabled camera on an active object, in the order they were enabled.
  static std::vector<Camera*> AllCameras();

  int PixelWidth() const { return _pixelWidth; }
  int PixelHeight() const { return _pixelHeight; }
  // The size of the screen (or target) the camera draws into; both at least 1.
  void SetPixelSize(int width, int height);
  float Aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

  // Pixels (origin bottom-left) in x and y; z is the depth along the camera's
  // forward axis in world units (negative behind the camera).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // From the near plane through the pixel, away from the camera.
  Ray ScreenPointToRay(const Vec2& screen) const;
  // The world point `depth` units in front of the camera under a pixel: the
  // inverse of WorldToScreenPoint.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Direction in camera space (z forward, not normalised) under a pixel.
  Vec3 ViewDirection(const Vec2& screen) const;

  int _pixelWidth = DefaultPixelWidth;
  int _pixelHeight = DefaultPixelHeight;
};

}  // namespace Engine
