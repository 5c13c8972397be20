// Shared pieces of the render tests: a scene on its own clock, quick ways to
// place cameras, lights and meshes, and colour checks with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"

namespace Tests {

struct RenderScene {
  Engine::GameClock Clock;
  Engine::Scene World{Clock};

  // A main camera at `position` looking at `target`.
  Engine::Camera& AddCamera(const Engine::Vec3& position, const Engine::Vec3& target, float fov = 60.0f) {
    Engine::SceneObject& o = World.CreateObject("Camera");
    o.GetTransform().SetPosition(position);
    o.GetTransform().LookAt(target);
    Engine::Camera& camera = o.AddComponent<Engine::Camera>();
    camera.FieldOfView = fov;
    return camera;
  }

  // A sun shining along `direction`.
  Engine::Light& AddSun(const Engine::Vec3& direction, float intensity = 1.0f) {
    Engine::SceneObject& o = World.CreateObject("Sun");
    o.GetTransform().SetRotation(Engine::Math::LookRotation(direction));
    Engine::Light& light = o.AddComponent<Engine::Light>();
    light.Intensity = intensity;
    return light;
  }

  Engine::MeshRenderer& AddMesh(const std::string& mesh, const Engine::Vec3& position, const Engine::Color& color,
                                const Engine::Vec3& scale = Engine::Vec3(1.0f), Engine::SceneObject* parent = nullptr) {
    Engine::SceneObject& o = World.CreateObject(mesh, parent);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalScale(scale);
    Engine::MeshRenderer& r = o.AddComponent<Engine::MeshRenderer>();
    r.Mesh = mesh;
    r.Color = color;
    return r;
  }

  Engine::RenderSettings& AddSettings() {
    return World.CreateObject("Settings").AddComponent<Engine::RenderSettings>();
  }
};

// A small portrait target: quick to draw in software, big enough to aim at.
constexpr int kWidth = 270;
constexpr int kHeight = 480;

// Only ambient white light, no sun and no fog: every surface shows exactly its
// material colour, whatever way it faces (up to about 0.9 in each channel; the
// brightest values roll off a little instead of clipping).
inline void FlatLight(RenderScene& scene) {
  Engine::RenderSettings& env = scene.AddSettings();
  env.AmbientSkyColor = env.AmbientGroundColor = Engine::Color::White();
  env.Fog = false;
}

inline Engine::Vec2 PixelOf(const Engine::Camera& camera, const Engine::Vec3& world) {
  return Engine::Vec2(camera.WorldToScreenPoint(world));
}

inline std::string Describe(const Engine::Color& c) {
  // Appended piece by piece: g++ 12 at -O3 warns falsely about "(" + a string.
  std::string text = "(";
  text += std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
  return text;
}

// Each channel of the pixel within `tolerance` of `expected`.
inline ::testing::AssertionResult PixelNear(const Engine::Image& image, int x, int y, const Engine::Color& expected,
                                            float tolerance) {
  const Engine::Color got = image.At(x, y);
  if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
      std::abs(got.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << Describe(got) << ", expected "
                                       << Describe(expected) << " within " << tolerance;
}

inline float Luminance(const Engine::Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace Tests
