// The run systems of the countdown components: each subtracts the frame's delta
// and, once a value reaches zero, destroys the entity or drops the timer.
#pragma once

#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "game/frame/TimeService.h"
#include "game/utils/Timers.h"

namespace Modules::Utils {

class LiveTimeSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LiveTime>> _filter{this, "_filter"};
  Engine::Ecs::Inject<TimeService> _time{this, "_time"};
};

class TimedDestructorSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<DestroyTag>> _filter{this, "_filter"};
  Engine::Ecs::Inject<TimeService> _time{this, "_time"};
};

class WaitTimerSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<WaitTimer>> _filter{this, "_filter"};
  Engine::Ecs::Inject<TimeService> _time{this, "_time"};
};

}  // namespace Modules::Utils
