// Geysers: each is on for 20 s, then off for 20 s, starting on. While on it
// plays its jet and lifts every character standing in its column, tagging each
// one it acts on with Geysered for the rest of the frame.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/hazards/HazardComponents.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"

class GeyserSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr float PhaseTime = 20.0f;
  static constexpr float ColumnRadius = 1.5f;  // horizontal reach
  static constexpr float LiftHeight = 5.0f;    // no lift at or above this over the vent
  static constexpr float TopSpeed = 10.0f;     // the lift fades out towards this upward speed
  static constexpr float Strength = 1000.0f;   // upward acceleration per second of frame time

  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Geyser, SceneView>> _geysers{this, "_geysers"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, SceneView, Modules::UPhysics::RigidbodyComponent>> _characters{
      this, "_characters"};
};
