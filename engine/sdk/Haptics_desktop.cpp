// The desktop's haptics device: the first attached game controller's rumble.
#include <SDL2/SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/Haptics.h"

namespace Engine {
namespace {

SDL_GameController* AsController(void* p) { return static_cast<SDL_GameController*>(p); }

}  // namespace

Haptics::~Haptics() {
  // The controller closes before the subsystem that owns it quits, and the quit runs only when the
  // init succeeded, so the two calls stay paired.
  if (_controller != nullptr) SDL_GameControllerClose(AsController(_controller));
  if (_subsystemReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Haptics::OpenController() {
  // Starting the subsystem is tried once. A failure is remembered, so the warning is logged a
  // single time and later calls return false straight away.
  if (!_subsystemTried) {
    _subsystemTried = true;
    _subsystemReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystemReady) {
      Log::Warning(std::string("<color=orange>Haptics:</color> no game controller support (") + SDL_GetError() +
                   "); haptic feedback stays silent");
    }
  }
  if (!_subsystemReady) return false;
  // An unplugged controller fails this test; it is closed below and the scan looks for a
  // replacement in the same call.
  if (_controller != nullptr && SDL_GameControllerGetAttached(AsController(_controller)) == SDL_TRUE) return true;
  if (_controller != nullptr) {
    SDL_GameControllerClose(AsController(_controller));
    _controller = nullptr;
  }
  // Finding nothing is not remembered: the next rumble scans again, so a controller plugged in
  // later is picked up.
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

}  // namespace Engine
