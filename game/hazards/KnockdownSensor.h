// Sits on a runner and knocks it down when a hazard strikes it: a body on the
// obstacle or ball layer touching it, or a knock trigger it runs into.
#pragma once

#include "engine/ecs/Entity.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Fields.h"
#include "game/scene_bridges/ViewComponent.h"

class KnockdownSensor final : public Modules::ViewHub::ViewComponent {
 public:
  static constexpr int ObstacleLayer = 8;
  static constexpr int BallLayer = 9;
  static constexpr int KnockTriggerLayer = 14;
  // Seconds a fresh knockdown lasts.
  static constexpr float KnockTime = 0.1f;

  Engine::Ecs::Entity Entity;

  void EntityInit(Engine::Ecs::Entity entity, Engine::Ecs::World& world, bool parentOnScene) override;
  void OnCollisionEnter(const Engine::Collision& collision) override;
  void OnTriggerEnter(Engine::Collider& other) override;
  static void Describe(Engine::FieldList<KnockdownSensor>& f);

 private:
  void Knock(const Engine::Vec3& otherPos);
};
