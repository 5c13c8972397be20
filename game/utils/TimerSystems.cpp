/*
 * Runs three countdowns, each over its own filter of entities holding one component. The test
 * follows the subtraction directly, so a timer that starts at zero expires on the first run that
 * visits it and gets no extra frame.
 */
#include "game/utils/TimerSystems.h"

namespace Modules::Utils {

void LiveTimeSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int i : _filter->Iterate()) {
    LiveTime& live = _filter->Get1(i);
    live.RemainingTime -= dt;
    if (live.RemainingTime <= 0.0f) _filter->GetEntity(i).Destroy();
  }
}

void TimedDestructorSystem::Run() {
  const float dt = _time->DeltaTime;
  for (int i : _filter->Iterate()) {
    DestroyTag& tag = _filter->Get1(i);
    tag.DestroyTime -= dt;
    if (tag.DestroyTime <= 0.0f) _filter->GetEntity(i).Destroy();
  }
}

void WaitTimerSystem::Run() {
  if (_filter->IsEmpty()) return;
  const float dt = _time->DeltaTime;
  for (int i : _filter->Iterate()) {
    WaitTimer& wait = _filter->Get1(i);
    wait.RemainingTime -= dt;
    if (wait.RemainingTime <= 0.0f) _filter->GetEntity(i).Del<WaitTimer>();
  }
}

}  // namespace Modules::Utils
