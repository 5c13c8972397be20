// The play camera's framing rule: given the camera's fixed rotation and lens, the
// follow target (the player) and the points that must stay on screen (the player,
// its staircase's pad and top step, the runners close by), the follow offset that
// keeps all of them inside the safe part of the screen (clear of the HUD at the
// top and the banner at the bottom), at the authored distance when it can and
// farther back (up to a limit) when it must, panned as little as it can.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Modules::CameraUtils {

// Fractions of the screen kept clear on each side.
struct SafeArea {
  float Left = 0.06f;
  float Right = 0.06f;
  float Top = 0.18f;
  float Bottom = 0.12f;
};

struct FramingRequest {
  Engine::Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the camera's world rotation
  float FieldOfView = 60.0f;                      // vertical, degrees
  float Aspect = 540.0f / 960.0f;                 // width over height
  SafeArea Safe;
  Engine::Vec3 Target{0.0f};           // the follow target the offset is added to
  Engine::Vec3 PreferredOffset{0.0f};  // the authored framing
  float MaxDistance = 30.0f;           // how far back along the view the camera may go
  std::vector<Engine::Vec3> Points;    // world points to keep in the safe area
};

// The follow offset for `request`. With no points it is the preferred offset.
// When even the farthest camera cannot hold every point, it holds the first point
// (put the player first) and pans towards the rest as far as that allows.
Engine::Vec3 FitFollowOffset(const FramingRequest& request);

}  // namespace Modules::CameraUtils
