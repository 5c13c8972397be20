#include "engine/sdk/Haptics.h"

#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace Engine {
namespace {

SDL_GameController* AsController(void* p) { return static_cast<SDL_GameController*>(p); }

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

Haptics::~Haptics() {
  if (_controller != nullptr) SDL_GameControllerClose(AsController(_controller));
  if (_subsystemReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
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

bool Haptics::OpenController() {
  if (!_subsystemTried) {
    _subsystemTried = true;
    _subsystemReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystemReady) {
      Log::Warning(std::string("<color=orange>Haptics:</color> no game controller support (") + SDL_GetError() +
                   "); haptic feedback stays silent");
    }
  }
  if (!_subsystemReady) return false;
  if (_controller != nullptr && SDL_GameControllerGetAttached(AsController(_controller)) == SDL_TRUE) return true;
  if (_controller != nullptr) {
    SDL_GameControllerClose(AsController(_controller));
    _controller = nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i) != SDL_TRUE) continue;
    if (SDL_GameController* controller = SDL_GameControllerOpen(i)) {
      _controller = controller;
      return true;
    }
  }
  return false;
}

bool Haptics::Rumble(uint16_t low, uint16_t high, uint32_t milliseconds) {
  if (!_deviceEnabled || !OpenController()) return false;
  // A controller without rumble motors says so here; that is not an error either.
  return SDL_GameControllerRumble(AsController(_controller), low, high, milliseconds) == 0;
}

Haptics& MainHaptics() {
  // Never destroyed: closing a controller after SDL_Quit at exit would touch freed state.
  static Haptics* haptics = new Haptics();
  return *haptics;
}

}  // namespace Engine
