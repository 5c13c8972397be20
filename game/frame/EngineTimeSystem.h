// Copies the engine's game clock into the world's TimeService. It is the first
// system of the root group, so every later system sees this frame's time.
#pragma once

#include "engine/core/Clock.h"
#include "engine/ecs/Inject.h"
#include "game/frame/TimeService.h"

namespace Modules::Utils {

class EngineTimeSystem final : public Engine::Ecs::IRunSystem {
 public:
  explicit EngineTimeSystem(const Engine::GameClock& clock = Engine::Clock()) : _clock(clock) {}
  void Run() override;

 private:
  const Engine::GameClock& _clock;
  Engine::Ecs::Inject<TimeService> _time{this, "_time"};
};

}  // namespace Modules::Utils
