/*
 * Applies knockdowns first, then tells the animators about the state of each character. A
 * Knockdown component lives on the struck entity until its timer runs out, and its `Reflected`
 * flag limits the push to one frame. The winner is read from WinInfo, and losers carry LooseTag
 * for as long as that exists.
 */
#include "game/race/CharacterSystem.h"

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/RaceAiViews.h"

void CharacterSystem::Run() {
  ResolveKnockdowns(_time->DeltaTime);
  Animate();
}

void CharacterSystem::ResolveKnockdowns(float dt) {
  for (int i : _knocked->Iterate()) {
    Knockdown& knockdown = _knocked->Get2(i);
    if (!knockdown.Reflected) {
      knockdown.Reflected = true;
      const Engine::Vec3 p = RaceAi::PositionOf(_knocked->Get4(i));
      // Only sideways: a hit from straight above gives no direction and no push.
      const Engine::Vec3 dir =
          Engine::Math::Normalize(Engine::Vec3(p.x - knockdown.OtherPos.x, 0.0f, p.z - knockdown.OtherPos.z));
      if (Engine::Rigidbody* body = _knocked->Get3(i).Rigidbody.Get()) {
        // Clearing the velocity first makes the result independent of the speed before the hit,
        // and VelocityChange makes it independent of mass. Struck from (0, 0, 0) while at (3, 0,
        // 4), the character leaves along (0.6, 0, 0.8).
        body->SetVelocity(Engine::Vec3(0.0f));
        body->AddForce(dir * _config.KnockoutImpulse, Engine::ForceMode::VelocityChange);
      }
    }
    // Tested before the subtraction, so removal comes one run after the timer reaches zero: 0.05
    // at steps of 0.02 goes 0.03, 0.01, -0.01, and the fourth run removes it.
    if (knockdown.Timer <= 0.0f) {
      _knocked->GetEntity(i).Del<Knockdown>();
    } else {
      knockdown.Timer -= dt;
    }
  }
}

void CharacterSystem::Animate() {
  const bool playing = !_gameplay->IsEmpty();
  const bool hasWinner = !_winners->IsEmpty();
  const int winnerId = hasWinner ? _winners->Get1(0).WinPlayerId : -1;

  for (int i : _characters->Iterate()) {
    const Engine::Ecs::Entity entity = _characters->GetEntity(i);
    Character& character = _characters->Get1(i);

    if (Engine::ParticleEffect* boost = character.BoostParticle.Get()) boost->Object().SetActive(entity.Has<Boosted>());

    Engine::Animator* animator = character.Animator.Get();
    if (animator != nullptr) {
      animator->SetBool(RunParameter, playing);
      animator->SetBool(HasPlanksParameter, RaceAi::ChildCountOf(_characters->Get2(i).HolderTransform) > 0);
      animator->SetBool(FallParameter, !character.Grounded && playing);
      animator->SetBool(OnTopParameter, entity.Has<WinTag>());
    }

    // `hasWinner` is needed here: a freshly spawned character has Id -1, which would equal the -1
    // used for no winner.
    const bool isWinner = hasWinner && character.Id == winnerId;
    if (hasWinner) {
      if (isWinner) {
        if (animator != nullptr) animator->SetTrigger(WinTrigger);
      } else {
        if (animator != nullptr) animator->SetTrigger(LooseTrigger);
        entity.Get<LooseTag>();
        if (Engine::Rigidbody* body = character.Rigidbody.Get()) body->SetVelocity(Engine::Vec3(0.0f));
      }
    }
    if (!hasWinner || isWinner) entity.Del<LooseTag>();
  }
}
