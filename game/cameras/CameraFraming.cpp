#include "game/cameras/CameraFraming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Modules::CameraUtils {
namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

// One screen axis: a point at lateral coordinate s and depth z (both relative to
// the target, depth along the view) is inside when, with the camera panned by c
// and pulled back by d, -low * (z + d) <= s - c <= high * (z + d).
struct Axis {
  float low = 1.0f;
  float high = 1.0f;
  float lowest = -Inf;  // max of s - high * z: the pan's lower bound is this - high * d
  float highest = Inf;  // min of s + low * z: the pan's upper bound is this + low * d

  void Add(float s, float z) {
    lowest = std::max(lowest, s - high * z);
    highest = std::min(highest, s + low * z);
  }
  // The least pull-back at which some pan holds every point added.
  float NeededDistance() const { return (lowest - highest) / (low + high); }
  float PanFor(float preferred, float d) const {
    const float from = lowest - high * d;
    const float to = highest + low * d;
    if (from <= to) return std::clamp(preferred, from, to);
    return 0.5f * (from + to);
  }
};

}  // namespace

Engine::Vec3 FitFollowOffset(const FramingRequest& request) {
  if (request.Points.empty()) return request.PreferredOffset;
  const Engine::Vec3 right = request.Rotation * Engine::Vec3(1.0f, 0.0f, 0.0f);
  const Engine::Vec3 up = request.Rotation * Engine::Vec3(0.0f, 1.0f, 0.0f);
  const Engine::Vec3 forward = request.Rotation * Engine::Vec3(0.0f, 0.0f, 1.0f);

  const float tanV = std::tan(glm::radians(std::clamp(request.FieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float tanH = tanV * std::max(request.Aspect, 0.01f);
  auto side = [](float clear) { return std::clamp(1.0f - 2.0f * clear, 0.05f, 1.0f); };
  Axis horizontal{tanH * side(request.Safe.Left), tanH * side(request.Safe.Right)};
  Axis vertical{tanV * side(request.Safe.Bottom), tanV * side(request.Safe.Top)};
  Axis playerHorizontal = horizontal;
  Axis playerVertical = vertical;

  for (size_t i = 0; i < request.Points.size(); ++i) {
    const Engine::Vec3 p = request.Points[i] - request.Target;
    const float z = glm::dot(p, forward);
    horizontal.Add(glm::dot(p, right), z);
    vertical.Add(glm::dot(p, up), z);
    if (i == 0) {
      playerHorizontal.Add(glm::dot(p, right), z);
      playerVertical.Add(glm::dot(p, up), z);
    }
  }

  const Engine::Vec3& preferred = request.PreferredOffset;
  const float preferredPan = glm::dot(preferred, right);
  const float preferredRise = glm::dot(preferred, up);
  const float preferredDistance = -glm::dot(preferred, forward);
  const float needed = std::max(horizontal.NeededDistance(), vertical.NeededDistance());
  const float distance =
      std::max(preferredDistance, std::min(needed, std::max(request.MaxDistance, preferredDistance)));

  float pan = horizontal.PanFor(preferredPan, distance);
  float rise = vertical.PanFor(preferredRise, distance);
  if (needed > distance) {
    // Out of reach: the first point stays on screen, the rest pull the view its way.
    pan = playerHorizontal.PanFor(pan, distance);
    rise = playerVertical.PanFor(rise, distance);
  }
  return right * pan + up * rise - forward * distance;
}

}  // namespace Modules::CameraUtils
