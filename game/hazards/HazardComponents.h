// The records of the level's hazards and pickups: chasing balls, geysers,
// falling platforms, speed boosts and coins. Plain values owned by the world;
// every reference is a non-owning handle into the level's scene.
#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/scene/Handles.h"
#include "engine/scene/Transform.h"
#include "game/hazards/PlatformTrigger.h"
#include "game/scene_bridges/SceneView.h"

// A rolling ball: idle, searching (SearchEnemy, no Enemy) or chasing Enemy.
struct Ball {
  Engine::Vec3 lastDir{0.0f};  // horizontal rolling direction
  bool SearchEnemy = false;
  int32_t Enemy = 0;               // chased competitor id; -1 for none
  float ChaseTimer = 0.0f;         // seconds left of the chase phase
  float ChaseTriggerTimer = 0.0f;  // seconds left of the idle phase
};

// A geyser: 20 s on, 20 s off, starting on.
struct Geyser {
  float Timer = 0.0f;
  bool Work = false;
  Engine::ComponentHandle<Engine::ParticleEffect> ParticleSystem;
};

// A falling platform: trembles once its trigger's count runs out, then falls.
struct Platform {
  Engine::ComponentHandle<PlatformTrigger> Trigger;
  Engine::ComponentHandle<Engine::Animator> Animator;
  int32_t TriggerCount = 0;
  float TremorTime = 0.0f;
  bool TriggerOnEnter = false;
  bool UseConfigSettings = false;
  bool Inited = false;
  float Timer = 0.0f;
  bool Tremor = false;
};

// A boost pickup that can be taken; removed once it is.
struct Boost {
  Engine::ObjectHandle Renderer;  // its model; its place is the pickup point
  Engine::ComponentHandle<Engine::ParticleEffect> ParticleSystem;
};

// A place that drops one hidden boost around itself during play; removed once used.
struct RandomBoostSpawn {
  float Radius = 0.0f;
  Engine::ObjectHandle BoostGO;
  Engine::ComponentHandle<Modules::ViewHub::EntityRef> Boost;
  bool Inited = false;
};

// A coin that can be taken; removed once it is.
struct Collectable {
  Engine::ObjectHandle Particles;
  Engine::ObjectHandle Renderer;
  Engine::ComponentHandle<Engine::Animator> Animator;
};

// A coin the player took, on its way to the HUD counter.
struct LerpCoin {
  Engine::ObjectHandle Coin;  // the coin model's object; its transform flies
  Engine::Vec3 Origin{0.0f};
  float Timer = 0.0f;
  float LerpTime = 0.0f;
};

// One per coin that reached the counter and waits to be counted.
struct CoinCollectedTag {};
