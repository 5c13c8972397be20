// Runs the routines and delayed calls of a scene's components. Each one belongs to
// a component and stops when that component is destroyed or its object becomes
// inactive (disabling only the component does not stop it). Due ones resume in the
// routines phase of the frame; a routine runs at once up to its first wait when it
// is started.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/scene/Handles.h"
#include "engine/scene/Routine.h"

namespace Engine {

class SceneComponent;
class RoutineScheduler;

namespace Detail {
struct RoutineRun {
  RoutineScheduler* Scheduler = nullptr;
  uint64_t Id = 0;
  AnyComponentHandle Owner;
  Routine::Handle Top;              // the started routine; null for a delayed call
  std::coroutine_handle<> Current;  // the innermost routine, the one that waits
  std::function<void()> Call;       // a delayed call
  WaitKind Wait = WaitKind::None;
  double Until = 0.0;
  int64_t UntilFrame = 0;
  bool Running = false;
  bool StopRequested = false;
  bool Finished = false;
};
}  // namespace Detail

// Names one routine or delayed call; stays harmless after it has ended.
struct RoutineHandle {
  AnyComponentHandle Owner;
  uint64_t Id = 0;
  bool IsNull() const { return Id == 0; }
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const GameClock& clock) : _clock(clock) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Refused, with a warning, on a component of an inactive object or one being
  // destroyed: the routine then never runs and a null handle comes back.
  RoutineHandle Start(SceneComponent& owner, Routine routine);
  RoutineHandle Invoke(SceneComponent& owner, std::function<void()> call, double delaySeconds);
  void Stop(uint64_t id);
  void StopAll(SceneComponent& owner);
  bool IsRunning(uint64_t id) const;
  // Routines and delayed calls not yet ended.
  size_t ActiveCount() const;

  // The routines phase: resumes each one that is due, once.
  void Advance();

 private:
  friend void Detail::Suspend(Routine::Handle, WaitKind, double);
  Detail::RoutineRun* Add(SceneComponent& owner, const char* what);
  Detail::RoutineRun* FindRun(uint64_t id) const;
  bool IsDue(const Detail::RoutineRun& run) const;
  void Resume(Detail::RoutineRun& run);
  void Finish(Detail::RoutineRun& run);

  const GameClock& _clock;
  std::vector<std::unique_ptr<Detail::RoutineRun>> _runs;  // start order
  uint64_t _nextId = 1;
};

RoutineHandle StartRoutine(SceneComponent& owner, Routine routine);
void StopRoutine(const RoutineHandle& handle);
void StopAllRoutines(SceneComponent& owner);
bool IsRoutineRunning(const RoutineHandle& handle);

// Calls `call` once after `delaySeconds` of game time, unless stopped first.
RoutineHandle Invoke(SceneComponent& owner, std::function<void()> call, double delaySeconds);
template <class T, class C>
requires std::is_base_of_v<C, T> RoutineHandle Invoke(T& owner, void (C::*method)(), double delaySeconds) {
  // The call dies with its owner, so the plain reference cannot outlive it.
  return Invoke(
      owner, [&owner, method] { (owner.*method)(); }, delaySeconds);
}

}  // namespace Engine
