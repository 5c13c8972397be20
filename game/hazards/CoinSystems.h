// Coins. CollectableSystem hands each coin to the first character within reach
// (the player's coin flies to the HUD, a rival's just vanishes) and counts the
// arrivals into the lifetime total under "Collectable", saved on every arrival;
// LerpCoinSystem flies the player's coins to the counter.
#pragma once

#include <cstdint>

#include "engine/ecs/Ecs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Handles.h"
#include "game/frame/TimeService.h"
#include "game/hazards/HazardComponents.h"
#include "game/hud/PickupViews.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/SceneView.h"

class CollectableSystem final : public Engine::Ecs::IInitSystem, public Engine::Ecs::IRunSystem {
 public:
  static constexpr const char* StoreKey = "Collectable";
  // The most the total holds: a damaged stored value is brought down to it, and arrivals stop there.
  static constexpr int MaxCount = 999'999'999;
  static constexpr float Reach = 1.5f;
  static constexpr float FlightTime = 1.0f;

  void Init() override;
  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  void Save();
  void SetCounter();

  int32_t count = 0;
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Collectable, SceneView>> _coins{this, "_coins"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, SceneView>> _characters{this, "_characters"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<CollectableCounterView>> _views{this, "_views"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<CoinCollectedTag>> _arrivals{this, "_arrivals"};
};

class LerpCoinSystem final : public Engine::Ecs::IInitSystem, public Engine::Ecs::IRunSystem {
 public:
  // How far in front of the camera a flying coin ends, under the counter.
  static constexpr float ScreenDepth = 30.0f;
  // How much bigger a coin is when it reaches the counter than where it lay.
  static constexpr float GrowOnFlight = 1.2f;

  void Init() override;
  void Run() override;

 private:
  // The scene's main camera; looked up again when the one found at start-up is gone.
  Engine::Camera* MainCamera();

  Engine::ComponentHandle<Engine::Camera> _camera;
  Engine::Ecs::Inject<Engine::Ecs::World> _world{this, "_world"};
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<LerpCoin>> _flights{this, "_flights"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<CollectableCounterView>> _views{this, "_views"};
};
