// Rolling balls: each idles, then picks the nearest character it can see that
// is not chased by too many balls, spins towards it, and gives up when its chase
// runs out, a wall comes between them, or it bumps into an obstacle or a ball.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/ecs/Ecs.h"
#include "game/frame/TimeService.h"
#include "game/game_flow/GameStates.h"
#include "game/hazards/HazardComponents.h"
#include "game/hazards/HazardSettings.h"
#include "game/race/RaceComponents.h"
#include "game/scene_bridges/PhysicsComponents.h"
#include "game/scene_bridges/SceneView.h"

namespace Engine {
class PhysicsWorld;
}

class BallSystem final : public Engine::Ecs::IRunSystem {
 public:
  static constexpr int ObstacleLayer = 8;
  static constexpr int BallLayer = 9;
  // Nothing farther than this is ever chased.
  static constexpr float SearchDistance = 999.0f;
  // Sight is tested towards this height over a candidate's feet.
  static constexpr float SightHeight = 1.0f;

  explicit BallSystem(const BallConfig& config) : _config(config) {}
  void Run() override;

 private:
  using SceneView = Modules::ViewHub::SceneView;

  void Bounce();
  void Release(Ball& ball);
  void Search(Ball& ball, const Engine::Vec3& at, Engine::PhysicsWorld* physics);
  void Chase(Ball& ball, const Engine::Vec3& at, Engine::PhysicsWorld* physics);
  // True when a wall lies on the segment from `from` to `to`.
  bool Blocked(Engine::PhysicsWorld* physics, const Engine::Vec3& from, const Engine::Vec3& to);

  const BallConfig& _config;
  std::optional<uint32_t> _wallMask;
  Engine::Ecs::Inject<Modules::Utils::TimeService> _time{this, "_time"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Ball, SceneView, Modules::UPhysics::RigidbodyComponent>> _balls{this,
                                                                                                             "_balls"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Character, SceneView>> _characters{this, "_characters"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Ball, Modules::UPhysics::Collidied, SceneView>> _bounced{this, "_bounced"};
  Engine::Ecs::InjectFilter<Engine::Ecs::Inc<Modules::EventGroup::GamePlayState>> _gameplay{this, "_gameplay"};
};
