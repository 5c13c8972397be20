// Turns the primary pointer into signal entities: one hold signal while it is down,
// and tap-down / tap-up signals that live until the next frame's run.
#pragma once

#include "engine/ecs/Inject.h"
#include "engine/ecs/System.h"
#include "engine/ecs/World.h"
#include "game/scene_bridges/InputTags.h"

namespace Engine {
class Input;
}

namespace Modules::UserInput {

class TapTrackerSystem final : public Engine::Ecs::IRunSystem {
 public:
  // Reads the engine's pointer unless another one is given (an input of a test).
  explicit TapTrackerSystem(const Engine::Input* input = nullptr) : _input(input) {}
  void Run() override;

 private:
  const Engine::Input* _input;
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<OnScreenTapUp>> _up{this, "_up"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<OnScreenTapDown>> _down{this, "_down"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<OnScreenHold>> _filter{this, "_filter"};
  Engine::Ecs::Inject<Engine::Ecs::World> _ecsWorld{this, "_ecsWorld"};
};

}  // namespace Modules::UserInput
