// Switches a character rig between its animation and its physics bodies.
#pragma once

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Handles.h"

namespace Modules::Utils {

struct RagdollComponent {
  std::vector<Engine::ComponentHandle<Engine::Collider>> Colliders;
  std::vector<Engine::ComponentHandle<Engine::Rigidbody>> Rigidbodies;
  Engine::ComponentHandle<Engine::Animator> Animator;
  Engine::ComponentHandle<Engine::Collider> HitTrigger;  // may be absent

  // `enabled` means physics on: colliders on, bodies simulated, animator off,
  // and the animated-pose hit trigger off.
  void SetMode(bool enabled);
};

}  // namespace Modules::Utils
