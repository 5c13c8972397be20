/*
 * Switches a character between animation and physics: the ragdoll's colliders and free-moving
 * bodies are on exactly when the animator and hit trigger are off, and handles that resolve to
 * nothing are skipped.
 */
#include "game/utils/RagdollComponent.h"

namespace Modules::Utils {

void RagdollComponent::SetMode(bool enabled) {
  for (const auto& collider : Colliders) {
    if (Engine::Collider* c = collider.Get()) c->SetEnabled(enabled);
  }
  for (const auto& body : Rigidbodies) {
    if (Engine::Rigidbody* b = body.Get()) b->SetIsKinematic(!enabled);
  }
  if (Engine::Animator* a = Animator.Get()) a->SetEnabled(!enabled);
  if (Engine::Collider* trigger = HitTrigger.Get()) trigger->SetEnabled(!enabled);
}

}  // namespace Modules::Utils
