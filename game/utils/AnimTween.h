// Plays one animator state for a while, then switches the animator off; scenes
// bind Do() to UI or animation events.
#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneComponent.h"

namespace Modules::Utils::SceneComponents {

class AnimTween : public Engine::SceneComponent {
 public:
  static void Describe(Engine::FieldList<AnimTween>& f);

  // Restarts the state and the switch-off delay, even when a switch-off is pending.
  void Do();

  bool IsStopPending() const { return Engine::IsRoutineRunning(_stopper); }

  Engine::ComponentHandle<Engine::Animator> _animator;
  std::string _animKey;
  float _endTime = 0.0f;

 private:
  Engine::RoutineHandle _stopper;
};

}  // namespace Modules::Utils::SceneComponents
