// The race's shared records: what sits on characters, planks, staircases, plank
// spawners, the level's settings and the finish, plus the tags that mark the
// player, the rivals, the winner and the losers. Plain values owned by the world;
// every reference is a non-owning handle into the level's scene.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CharacterRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Handles.h"

// A runner, the player's or a rival's.
struct Character {
  Engine::ComponentHandle<Engine::Rigidbody> Rigidbody;
  int32_t Id = 0;                     // competitor id; -1 until the level's set-up
  int32_t ColorId = 0;                // index into the colour arrays
  int32_t Chasers = 0;                // balls chasing this character right now
  Engine::ObjectHandle SensorOrigin;  // ground tests start here
  Engine::ComponentHandle<Engine::ParticleEffect> BoostParticle;
  Engine::ComponentHandle<Engine::ParticleEffect> Smoke;  // landing dust
  float FlyTimer = 0.0f;                                  // seconds off the ground since the last landing
  Engine::ComponentHandle<Engine::Animator> Animator;
  bool Grounded = false;
  Engine::ComponentHandle<Engine::NavMeshAgent> Agent;  // rivals walk with it; off on the player
  Engine::ComponentHandle<Engine::CharacterRenderer> Renderer;
  Engine::ComponentHandle<Engine::MeshRenderer> AoeRenderer;  // the ring on the ground
};

// The carried stack. The carried planks are exactly the anchor's children, bottom first.
struct PlankHolder {
  Engine::ObjectHandle HolderTransform;
  Engine::Vec3 Offset{0.0f};  // plank i rests at Offset * i in the anchor's space
  float Xdiff = 0.0f;         // current forward lean
  float diffAngle = 0.0f;     // Xdiff / MaxDiff in [-1, 1]
  bool MoveRight = false;     // which way the lean swings now
  Engine::Vec3 LastForward{0.0f};
};

struct Player {};

struct NPC {
  Engine::ComponentHandle<Engine::NavMeshAgent> Agent;
};

struct Plank {
  // A plank that falls below this height is out of play.
  static constexpr float MinY = -7.0f;

  bool InHolder = false;  // picked up: carried or laid
  float Timer = 0.0f;     // pickup lock after a drop
  Engine::ComponentHandle<Engine::MeshRenderer> Renderer;
};

// A staircase. The laid planks are exactly the anchor's children, child i being step i.
struct Stairs {
  Engine::ObjectHandle HolderTransform;
  Engine::Vec3 Offset{0.0f};
  int32_t Id = 0;  // owner's competitor id; -1 until set-up
  int32_t ColorId = 0;
  int32_t Planks = 0;           // steps laid, recounted every frame
  Engine::ObjectHandle Center;  // centre of the drop-off zone
  std::vector<Engine::ObjectHandle> Ghosts;
  float Radius = 0.0f;
  Engine::ObjectHandle Arrow;  // shown on the player's staircase only
  std::vector<Engine::ComponentHandle<Engine::MeshRenderer>> Renderers;
  bool GhostsInited = false;
};

struct LevelConfig {
  int32_t PlanksForWin = 0;
  int32_t EnemyMaxPlanksInHand = 0;
  float NpcSpeedMult = 0.0f;
};

struct Finish {
  Engine::ObjectHandle FinishPoint;
};

struct Knockdown {
  Engine::Vec3 OtherPos{0.0f};
  float Timer = 0.0f;
  bool Reflected = false;
};

// Present only in the frame a working geyser lifts the character.
struct Geysered {};

struct Boosted {
  float Timer = 0.0f;
  float TotalTime = 0.0f;
};

struct WinInfo {
  int32_t WinPlayerId = 0;
};

struct WinTag {};
struct LooseTag {};

// A plank on its way into a stack or onto a staircase, in its parent's space.
struct Lerp {
  Engine::Vec3 TargetPos{0.0f};
  Engine::Quat TargetRot{1.0f, 0.0f, 0.0f, 0.0f};
};

struct ArrowOwner {};
struct ArrowTarget {};
struct ArrowStairs3D {};

struct PlankSpawner {
  std::vector<Engine::ObjectHandle> PlanksGO;  // the hidden stock, revealed one by one
  int32_t PlanksPointer = 0;
  float Timer = 0.0f;
  float TimerLatency = 0.0f;
  bool Inited = false;
  Engine::Vec2 RandomZone{0.0f};
  int32_t PlanksNumberTrigger = 0;
  bool Triggered = false;
  int32_t MaxSpawnNumber = 0;
};
