#include "engine/input/VirtualStick.h"

#include <cmath>

namespace Engine {
namespace {

Vec2 StickPastDeadZone(Vec2 axes) {
  const float length = std::sqrt(axes.x * axes.x + axes.y * axes.y);
  if (length <= VirtualStick::DeadZone) return Vec2(0.0f);
  // Rescaled so the pace starts from nothing at the dead zone's edge instead of jumping.
  const float pace = std::fmin(1.0f, (length - VirtualStick::DeadZone) / (1.0f - VirtualStick::DeadZone));
  return axes / length * pace;
}

}  // namespace

void VirtualStick::SetKey(StickDirection direction, bool down) { _keys[static_cast<int>(direction)] = down; }

bool VirtualStick::Active() const {
  for (bool key : _keys)
    if (key) return true;
  return std::sqrt(_axes.x * _axes.x + _axes.y * _axes.y) > DeadZone;
}

Vec2 VirtualStick::Deflection() const {
  const auto held = [this](StickDirection d) { return _keys[static_cast<int>(d)] ? 1.0f : 0.0f; };
  Vec2 keys(held(StickDirection::Right) - held(StickDirection::Left),
            held(StickDirection::Up) - held(StickDirection::Down));
  const float keyLength = std::sqrt(keys.x * keys.x + keys.y * keys.y);
  if (keyLength > 0.0f) keys /= keyLength;
  Vec2 d = keys + StickPastDeadZone(_axes);
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  if (length > 1.0f) d /= length;
  return d;
}

Vec2 VirtualStick::PressPosition(int width, int height) const {
  return {PressX * static_cast<float>(width), PressY * static_cast<float>(height)};
}

Vec2 VirtualStick::PointerPosition(int width, int height) const {
  // Each axis is scaled by its own screen side, as the joystick measures drags.
  const Vec2 d = Deflection() * Reach;
  return PressPosition(width, height) + Vec2(d.x * static_cast<float>(width), d.y * static_cast<float>(height));
}

}  // namespace Engine
