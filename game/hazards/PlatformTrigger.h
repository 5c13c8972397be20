// The scene components of a falling platform: the trigger volume that counts
// the layer-8 colliders passing through it, and the kinematic body that follows
// the animated platform and mirrors its collider's state.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

class PlatformTrigger final : public Engine::SceneComponent {
 public:
  // Only colliders on this layer are counted (the layer that travels with every runner).
  static constexpr int CountedLayer = 8;

  Engine::ComponentHandle<Engine::Collider> trigger;
  int32_t TriggerCount = 0;  // passes left before the platform trembles
  bool TriggerOnEnter = false;

  void Start() override;
  void OnTriggerEnter(Engine::Collider& other) override;
  void OnTriggerExit(Engine::Collider& other) override;
  static void Describe(Engine::FieldList<PlatformTrigger>& f);

 private:
  Engine::ComponentHandle<Engine::Collider> lastColliderEnter;
};

class RigidPlatform final : public Engine::SceneComponent {
 public:
  void FixedUpdate() override;
  static void Describe(Engine::FieldList<RigidPlatform>& f);

  // Set in the level content.
  Engine::ComponentHandle<Engine::Rigidbody> rBody;
  Engine::ComponentHandle<Engine::Collider> thisCollider;
  Engine::ComponentHandle<Engine::Collider> otherCollider;
  Engine::ObjectHandle otherTransform;
};
