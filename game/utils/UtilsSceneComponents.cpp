/*
 * Implements small scene behaviours: destroying an object after a delay, playing an animation for
 * a set time, and answering a press with an animator trigger or a spawned effect. Delayed work
 * goes through Engine::Invoke. Animator handles are resolved again at each use, so a missing
 * animator is skipped.
 */
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/utils/AnimTween.h"
#include "game/utils/DestroyInTime.h"
#include "game/utils/TapAnimTrigger.h"
#include "game/utils/TapFX.h"

namespace Modules::Utils::SceneComponents {

void DestroyInTime::Awake() {
  Engine::Invoke(
      *this, [this] { GetScene().Destroy(Object()); }, LifeTime);
}

void AnimTween::Describe(Engine::FieldList<AnimTween>& f) {
  f.Field("_animator", &AnimTween::_animator);
  f.Field("_animKey", &AnimTween::_animKey);
  f.Field("_endTime", &AnimTween::_endTime);
}

void AnimTween::Do() {
  // The earlier stop must be cancelled: with an _endTime of 2, a second call at 1.5 would
  // otherwise have its animation cut off at 2, after half a second.
  if (!_stopper.IsNull()) Engine::StopRoutine(_stopper);
  _stopper = {};
  Engine::Animator* animator = _animator.Get();
  if (animator != nullptr) {
    // The previous run's callback leaves the animator disabled, so it is switched on before each
    // play.
    animator->SetEnabled(true);
    animator->Play(_animKey, 0, 0.0f);
  }
  _stopper = Engine::Invoke(
      *this,
      [this] {
        if (Engine::Animator* a = _animator.Get()) a->SetEnabled(false);
        // Cleared so that the next Do does not try to stop a routine that has already run.
        _stopper = {};
      },
      _endTime);
}

void TapAnimTrigger::Describe(Engine::FieldList<TapAnimTrigger>& f) {
  f.Field("_triggerKey", &TapAnimTrigger::_triggerKey);
  f.Field("_animator", &TapAnimTrigger::_animator);
}

void TapAnimTrigger::Awake() {
  if (_animator.Get() != nullptr) return;
  _animator = Object().GetComponentInChildren<Engine::Animator>(true);
  Engine::Log::Warning("Animator not set");
}

void TapAnimTrigger::OnPointerDown(const Engine::PointerEventData&) {
  if (Engine::Animator* a = _animator.Get()) a->SetTrigger(_triggerKey);
}

void TapFX::OnPointerDown(const Engine::PointerEventData&) {
  Engine::Camera* camera = Engine::Camera::Main();
  Engine::PhysicsWorld* physics = Engine::PhysicsWorld::For(GetScene());
  if (camera == nullptr || physics == nullptr || !Effect) return;
  const Engine::Ray ray = camera->ScreenPointToRay(Engine::MainInput().PointerPosition());
  const auto hit = physics->Raycast(ray.Origin, ray.Direction);
  if (!hit) return;
  Engine::SceneObject& spawned = Effect->Instantiate(GetScene());
  // The effect keeps the same upright rotation whatever the slope of the surface hit.
  spawned.GetTransform().SetPosition(hit->Point);
  spawned.GetTransform().SetRotation(Engine::Math::Identity);
}

}  // namespace Modules::Utils::SceneComponents
