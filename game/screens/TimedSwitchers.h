// Switchers whose step takes time: each holds the screen's lock while it runs,
// so a new show or hide of the screen stops it where it is. A step that cannot
// run (its object is inactive) completes at once rather than stall the chain.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/Routine.h"
#include "engine/scene/RoutineScheduler.h"
#include "game/screens/AScreenSwitcher.h"

namespace UICoreECS {

// The shared running-step bookkeeping of the timed switchers.
class ATimedSwitcher : public AScreenSwitcher {
 public:
  using AScreenSwitcher::Hide;
  using AScreenSwitcher::Show;
  void StopChain() override;
  bool IsRunning() const { return Engine::IsRoutineRunning(_enumerator); }

 protected:
  // Locks the chain and starts `step`; when it cannot run, `finishNow` runs at once.
  void Begin(int current, Engine::Routine step, const std::function<void()>& finishNow);
  // Unlocks and hands over in the chain's direction.
  void HandOver(bool showing);

  int _current = 0;
  Engine::RoutineHandle _enumerator;
};

// Slides a panel between a hide point and a show point over _transitionTime of game time.
class MoveScreenSwitch : public ATimedSwitcher {
 public:
  static void Describe(Engine::FieldList<MoveScreenSwitch>& f);
  void Show(int current) override;
  void Hide(int current) override;

  void Setup(Engine::ObjectHandle hidepoint, Engine::ObjectHandle showPoint, Engine::ObjectHandle screenTransform,
             float transitionTime) {
    _hidepoint = hidepoint;
    _showPoint = showPoint;
    _screenTransform = screenTransform;
    _transitionTime = transitionTime;
  }

 private:
  Engine::Routine Slide(bool showing);
  void Finish(bool showing);

  Engine::ObjectHandle _hidepoint;
  Engine::ObjectHandle _showPoint;
  Engine::ObjectHandle _screenTransform;
  float _transitionTime = 1.0f;
};

// Waits, then hands over.
class SleepSwithcer : public ATimedSwitcher {
 public:
  static void Describe(Engine::FieldList<SleepSwithcer>& f);
  void Show(int current) override;
  void Hide(int current) override;
  void Setup(float sleepTime, bool unscaledTime) {
    _sleepTime = sleepTime;
    _unscaledTime = unscaledTime;
  }

 private:
  Engine::Routine Sleep(bool showing);
  void Finish(bool showing) { HandOver(showing); }

  float _sleepTime = 0.5f;
  bool _unscaledTime = true;
};

// Plays an animator state for a set time, ends on its final pose, then hands over.
class AnimatorScreenSwitch : public ATimedSwitcher {
 public:
  static void Describe(Engine::FieldList<AnimatorScreenSwitch>& f);
  void Show(int current) override;
  void Hide(int current) override;
  void StopChain() override;

  void Setup(Engine::Animator* anim, std::string show, std::string hide, float animTime, float hideTime,
             bool hideAnim) {
    _anim = anim;
    _showAnimKeyword = std::move(show);
    _hideAnimKeyword = std::move(hide);
    _animTime = animTime;
    _hideTime = hideTime;
    _hideAnim = hideAnim;
  }

 private:
  Engine::Routine Animate(bool showing);
  void Finish(bool showing);

  Engine::ComponentHandle<Engine::Animator> _anim;
  std::string _showAnimKeyword;
  std::string _hideAnimKeyword;
  float _animTime = 0.0f;
  float _hideTime = 0.0f;
  bool _hideAnim = false;
};

}  // namespace UICoreECS
