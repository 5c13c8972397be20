/*
 * Runs one chain step over several frames as a routine. Show and Hide pass Begin both the routine
 * and a finishing callback; Begin locks the chain and uses one or the other. Either way the step
 * ends in HandOver, which unlocks and calls the next link with the index stored in _current.
 * StopChain ends a step early without handing over.
 */
#include "game/screens/TimedSwitchers.h"

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace UICoreECS {

void ATimedSwitcher::StopChain() {
  Engine::StopRoutine(_enumerator);
  _enumerator = {};
}

void ATimedSwitcher::Begin(int current, Engine::Routine step, const std::function<void()>& finishNow) {
  _current = current;
  // Locked before the check below because both paths end in HandOver, which unlocks.
  LockChain();
  // Routines do not run on inactive objects; finishing at once keeps the chain going.
  if (!IsAttached() || !Object().ActiveInHierarchy() || IsDestroyRequested()) {
    finishNow();
    return;
  }
  _enumerator = Engine::StartRoutine(*this, std::move(step));
}

void ATimedSwitcher::HandOver(bool showing) {
  _enumerator = {};
  // Unlocked before the next link is called, since a timed next link takes the lock itself in
  // Begin.
  UnlockChain();
  if (showing) {
    ShowNext(_current);
  } else {
    HideNext(_current);
  }
}

// MoveScreenSwitch

void MoveScreenSwitch::Describe(Engine::FieldList<MoveScreenSwitch>& f) {
  f.Field("_hidepoint", &MoveScreenSwitch::_hidepoint);
  f.Field("_showPoint", &MoveScreenSwitch::_showPoint);
  f.Field("_screenTransform", &MoveScreenSwitch::_screenTransform);
  f.Field("_transitionTime", &MoveScreenSwitch::_transitionTime);
}

void MoveScreenSwitch::Show(int current) {
  Begin(current, Slide(true), [this] { Finish(true); });
}

void MoveScreenSwitch::Hide(int current) {
  Begin(current, Slide(false), [this] { Finish(false); });
}

Engine::Routine MoveScreenSwitch::Slide(bool showing) {
  const Engine::GameClock& clock = GetScene().GetClock();
  const double start = clock.Time();
  const Engine::ObjectHandle from = showing ? _hidepoint : _showPoint;
  const Engine::ObjectHandle to = showing ? _showPoint : _hidepoint;
  // Without a start point the slide begins where the panel is now.
  Engine::Vec3 a{0.0f};
  if (Engine::SceneObject* f = from.Get()) {
    a = f->GetTransform().Position();
  } else if (Engine::SceneObject* panel = _screenTransform.Get()) {
    a = panel->GetTransform().Position();
  }
  // A transition time of zero skips the loop, so the division below never sees it. With 2 seconds,
  // 0.5 seconds in gives t = 0.25.
  while (clock.Time() - start < _transitionTime) {
    // Handles are resolved again each frame because the objects can disappear between frames; the
    // target's position is also reread, so a moving target is followed.
    Engine::SceneObject* panel = _screenTransform.Get();
    Engine::SceneObject* target = to.Get();
    if (panel != nullptr && target != nullptr) {
      const auto t = static_cast<float>((clock.Time() - start) / _transitionTime);
      panel->GetTransform().SetPosition(Engine::Math::Lerp(a, target->GetTransform().Position(), t));
    }
    co_await Engine::NextFrame{};
  }
  // The last step in the loop has t below 1, so Finish puts the panel exactly on the target.
  Finish(showing);
}

void MoveScreenSwitch::Finish(bool showing) {
  Engine::SceneObject* panel = _screenTransform.Get();
  Engine::SceneObject* target = (showing ? _showPoint : _hidepoint).Get();
  if (panel != nullptr && target != nullptr) panel->GetTransform().SetPosition(target->GetTransform().Position());
  HandOver(showing);
}

// SleepSwithcer

void SleepSwithcer::Describe(Engine::FieldList<SleepSwithcer>& f) {
  f.Field("_sleepTime", &SleepSwithcer::_sleepTime);
  f.Field("_unscaledTime", &SleepSwithcer::_unscaledTime);
}

void SleepSwithcer::Show(int current) {
  Begin(current, Sleep(true), [this] { Finish(true); });
}

void SleepSwithcer::Hide(int current) {
  Begin(current, Sleep(false), [this] { Finish(false); });
}

Engine::Routine SleepSwithcer::Sleep(bool showing) {
  // Real seconds keep running when game time is slowed or paused.
  if (_unscaledTime) {
    co_await Engine::WaitRealSeconds{_sleepTime};
  } else {
    co_await Engine::WaitSeconds{_sleepTime};
  }
  Finish(showing);
}

// AnimatorScreenSwitch

void AnimatorScreenSwitch::Describe(Engine::FieldList<AnimatorScreenSwitch>& f) {
  f.Field("_anim", &AnimatorScreenSwitch::_anim);
  f.Field("_showAnimKeyword", &AnimatorScreenSwitch::_showAnimKeyword);
  f.Field("_hideAnimKeyword", &AnimatorScreenSwitch::_hideAnimKeyword);
  f.Field("_animTime", &AnimatorScreenSwitch::_animTime);
  f.Field("_hideTime", &AnimatorScreenSwitch::_hideTime);
  f.Field("_hideAnim", &AnimatorScreenSwitch::_hideAnim);
}

void AnimatorScreenSwitch::Show(int current) {
  Begin(current, Animate(true), [this] { Finish(true); });
}

void AnimatorScreenSwitch::Hide(int current) {
  if (!_hideAnim) {
    // With no hide animation the step passes straight on, without lock or routine.
    HideNext(current);
    return;
  }
  Begin(current, Animate(false), [this] { Finish(false); });
}

void AnimatorScreenSwitch::StopChain() {
  ATimedSwitcher::StopChain();
  // The routine that would have switched the animator off is gone, so it is done here.
  if (Engine::Animator* anim = _anim.Get()) anim->SetEnabled(false);
}

Engine::Routine AnimatorScreenSwitch::Animate(bool showing) {
  const std::string& state = showing ? _showAnimKeyword : _hideAnimKeyword;
  const float duration = showing ? _animTime : _hideTime;
  bool unscaled = false;
  if (Engine::Animator* anim = _anim.Get()) {
    anim->SetEnabled(true);
    anim->Play(state, 0, 0.0f);
    // The wait follows the animator's own clock, so a changed time scale affects both alike.
    unscaled = anim->UpdateMode == Engine::AnimatorUpdateMode::UnscaledTime;
  }
  if (unscaled) {
    co_await Engine::WaitRealSeconds{duration};
  } else {
    co_await Engine::WaitSeconds{duration};
  }
  // The clip may be longer than the wait: end on its final pose.
  if (Engine::Animator* anim = _anim.Get()) anim->Play(state, 0, 1.0f);
  co_await Engine::NextFrame{};
  if (Engine::Animator* anim = _anim.Get()) anim->SetEnabled(false);
  // Calls HandOver rather than Finish, as the final pose is already set and the animator is off.
  HandOver(showing);
}

void AnimatorScreenSwitch::Finish(bool showing) {
  // Could not animate (inactive object): jump to the final pose and go on.
  if (Engine::Animator* anim = _anim.Get()) {
    anim->Play(showing ? _showAnimKeyword : _hideAnimKeyword, 0, 1.0f);
    anim->SetEnabled(false);
  }
  HandOver(showing);
}

}  // namespace UICoreECS
