// Poses carried stacks: the tower leans forward and back in a bounded swing,
// the lean grows with the square of a plank's height, and turning adds to it.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/race/RaceComponents.h"
#include "game/race/RaceSettings.h"
#include "game/scene_bridges/SceneView.h"

class HolderSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr float TurnWeight = 0.2f;
  static constexpr float TiltPerLevel = 0.5f;  // degrees at full lean

  explicit HolderSystem(const PlankHolderConfig& config) : _config(config) {}
  void Run() override;

  // One swing step of a stack's lean; `forward` is the anchor's world forward now.
  static void Swing(PlankHolder& holder, const PlankHolderConfig& config, const Engine::Vec3& forward, float dt);

 private:
  using SceneView = Modules::ViewHub::SceneView;

  const PlankHolderConfig& _config;
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<PlankHolder, SceneView>> _holders{this, "_holders"};
};
