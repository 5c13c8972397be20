// Glides planks into their place in a stack or on a staircase: the height
// converges fast, the horizontal position and the rotation slowly.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/SceneView.h"

class LerpSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr float HorizontalRate = 3.0f;
  static constexpr float HeightRate = 20.0f;
  static constexpr float ArriveDistance = 0.01f;
  static constexpr float ArriveAngle = 1.0f;  // degrees

  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Lerp, SceneView>> _gliding{this, "_gliding"};
};
