// Speed boosts. BoostSpawnSystem drops the hidden boosts of the spawn points
// one by one during play, never more than two in sight; BoostSystem hands a
// visible boost to every character within reach and counts boosts down;
// BoostTimerSystem shows the player's boost on the HUD.
#pragma once

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/hazards/HazardComponents.h"
#include "game/hud/PickupViews.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/SceneView.h"

class BoostSpawnSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr int MaxVisible = 2;
  static constexpr float DropRayLength = 10.0f;
  static constexpr float HoverHeight = 1.0f;
  static constexpr float NextSpawnDelay = 15.0f;
  static constexpr float RetryDelay = 0.5f;

  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  int CountVisible();

  float timer = 0.0f;
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<RandomBoostSpawn, SceneView>> _spawns{this, "_spawns"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Boost, SceneView>> _boosts{this, "_boosts"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
};

class BoostSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr float Reach = 1.5f;
  static constexpr float BoostTime = 10.0f;

  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Boost, SceneView>> _boosts{this, "_boosts"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, SceneView>> _characters{this, "_characters"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Boosted>> _boosted{this, "_boosted"};
};

class BoostTimerSystem final : public Engine::Ecs::IRunSystem {
 public:
  void Run() override;

 private:
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<BoostTimerView>> _views{this, "_views"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Boosted, Player>> _boostedPlayer{this, "_boostedPlayer"};
};
