#include "engine/sdk/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

struct RumbleShape {
  uint16_t Low;
  uint16_t High;
  uint32_t Milliseconds;
};

// Short and light for small events, longer and fuller as the style gets heavier.
RumbleShape ImpactShape(ImpactStyle style) {
  switch (style) {
    case ImpactStyle::Light:
      return {0x1800, 0x2800, 30};
    case ImpactStyle::Soft:
      return {0x3000, 0x2000, 40};
    case ImpactStyle::Medium:
      return {0x6000, 0x5000, 60};
    case ImpactStyle::Heavy:
      return {0xA000, 0x8000, 90};
    case ImpactStyle::Rigid:
      return {0x4000, 0xC000, 35};
  }
  return {0x6000, 0x5000, 60};
}

}  // namespace

std::string_view ImpactStyleName(ImpactStyle style) {
  switch (style) {
    case ImpactStyle::Light:
      return "Light";
    case ImpactStyle::Soft:
      return "Soft";
    case ImpactStyle::Medium:
      return "Medium";
    case ImpactStyle::Heavy:
      return "Heavy";
    case ImpactStyle::Rigid:
      return "Rigid";
  }
  return "Medium";
}

void Haptics::PlayImpact(ImpactStyle style, HapticOptions options) {
  HapticEvent event{HapticPattern::Impact, style, false};
  if (options.GamepadRumble) {
    const RumbleShape shape = ImpactShape(style);
    event.Rumbled = Rumble(shape.Low, shape.High, shape.Milliseconds);
  }
  Record(event);
}

void Haptics::PlaySuccess(HapticOptions options) {
  HapticEvent event{HapticPattern::Success, ImpactStyle::Medium, false};
  // A controller holds one rumble at a time, so the phone's double tap becomes one
  // firm, slightly longer pulse.
  if (options.GamepadRumble) event.Rumbled = Rumble(0x7000, 0x9000, 150);
  Record(event);
}

void Haptics::Record(HapticEvent event) {
  _history.push_back(event);
  if (_listener) _listener(event);
}

Haptics& MainHaptics() {
  // Never destroyed: closing a controller after SDL_Quit at exit would touch freed state.
  static Haptics* haptics = new Haptics();
  return *haptics;
}

}  // namespace Engine
