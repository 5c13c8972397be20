/*
 * Drives coroutines and delayed calls as records kept in start order. Start runs a routine up to
 * its first wait, where Detail::Suspend writes into the record what it waits for; Advance later
 * compares that with the clock and continues the due ones through Resume. A run ends in Finish,
 * which frees its frame and marks the record, and Advance erases marked records after its loop.
 * The free functions at the bottom reach the scheduler through the owning component's scene.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/scene/Demangle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {
// Negative, NaN and infinite waits all become 0, so such a wait is due as soon as the phase next
// looks at it.
double NonNegative(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0; }

std::string Describe(const SceneComponent& c) {
  return ReadableTypeName(typeid(c)) + " on '" + (c.IsAttached() ? c.Object().Name() : std::string("?")) + "'";
}
}  // namespace

namespace Detail {
// `routine` may be nested inside the started one; storing it in Current makes the next Resume
// continue exactly there, while Run is the one record shared by the whole chain.
void Suspend(Routine::Handle routine, WaitKind kind, double seconds) {
  RoutineRun* run = routine.promise().Run;
  RM_ASSERT(run != nullptr, "a routine can only wait once it has been started with StartRoutine");
  RoutineScheduler& s = *run->Scheduler;
  run->Current = routine;
  run->Wait = kind;
  switch (kind) {
    case WaitKind::GameTime:
      run->Until = s._clock.Time() + NonNegative(seconds);
      break;
    case WaitKind::RealTime:
      run->Until = s._clock.UnscaledTime() + NonNegative(seconds);
      break;
    case WaitKind::NextFrame:
      // By frame number, not by phases run: a wait begun in Update must skip this
      // frame's phase, one begun inside the phase or between frames must not skip more.
      run->UntilFrame = s._clock.FrameCount() + 1;
      break;
    case WaitKind::None:
      break;
  }
}
}  // namespace Detail

RoutineScheduler::~RoutineScheduler() {
  for (auto& run : _runs) {
    if (run->Top) run->Top.destroy();
  }
}

// Returns null when the owner cannot run anything. The count raised here is lowered in Finish, and
// Scene uses it to skip StopAll for components that have nothing running.
Detail::RoutineRun* RoutineScheduler::Add(SceneComponent& owner, const char* what) {
  if (!owner.IsAttached() || owner.IsDestroyRequested() || !owner.Object().ActiveInHierarchy()) {
    Log::Warning(std::string("Routines: ") + what + " refused for " + Describe(owner) +
                 ", which is inactive or being destroyed");
    return nullptr;
  }
  auto run = std::make_unique<Detail::RoutineRun>();
  run->Scheduler = this;
  run->Id = _nextId++;
  run->Owner = owner.BaseHandle();
  ++owner._routineCount;
  _runs.push_back(std::move(run));
  return _runs.back().get();
}

RoutineHandle RoutineScheduler::Start(SceneComponent& owner, Routine routine) {
  RM_ASSERT(routine.IsValid(), "starting an empty routine");
  Detail::RoutineRun* run = Add(owner, "a routine");
  if (run == nullptr) return {};
  // Released only after Add has accepted: on refusal `routine` still owns the frame and destroys
  // it on return.
  run->Top = routine.Release();
  run->Top.promise().Run = run;
  run->Current = run->Top;
  const RoutineHandle handle{run->Owner, run->Id};
  Resume(*run);
  return handle;
}

RoutineHandle RoutineScheduler::Invoke(SceneComponent& owner, std::function<void()> call, double delaySeconds) {
  Detail::RoutineRun* run = Add(owner, "a delayed call");
  if (run == nullptr) return {};
  run->Call = std::move(call);
  run->Wait = WaitKind::GameTime;
  run->Until = _clock.Time() + NonNegative(delaySeconds);
  return {run->Owner, run->Id};
}

Detail::RoutineRun* RoutineScheduler::FindRun(uint64_t id) const {
  for (const auto& run : _runs) {
    if (run->Id == id) return run.get();
  }
  return nullptr;
}

void RoutineScheduler::Stop(uint64_t id) {
  Detail::RoutineRun* run = FindRun(id);
  if (run == nullptr || run->Finished) return;
  if (run->Running) {
    // Its frame is executing; it is destroyed as soon as it next suspends.
    run->StopRequested = true;
  } else {
    Finish(*run);
  }
}

void RoutineScheduler::StopAll(SceneComponent& owner) {
  const AnyComponentHandle handle = owner.BaseHandle();
  // By index, since destroying a frame runs the destructors of its locals, and those may append to
  // _runs.
  for (size_t i = 0; i < _runs.size(); ++i) {
    Detail::RoutineRun& run = *_runs[i];
    if (!run.Finished && run.Owner == handle) Stop(run.Id);
  }
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
  const Detail::RoutineRun* run = FindRun(id);
  return run != nullptr && !run->Finished && !run->StopRequested;
}

size_t RoutineScheduler::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(_runs.begin(), _runs.end(), [](const auto& r) { return !r->Finished && !r->StopRequested; }));
}

bool RoutineScheduler::IsDue(const Detail::RoutineRun& run) const {
  switch (run.Wait) {
    case WaitKind::GameTime:
      return _clock.Time() >= run.Until;
    case WaitKind::RealTime:
      return _clock.UnscaledTime() >= run.Until;
    case WaitKind::NextFrame:
      return _clock.FrameCount() >= run.UntilFrame;
    case WaitKind::None:
      return true;
  }
  return true;
}

void RoutineScheduler::Resume(Detail::RoutineRun& run) {
  run.Running = true;
  run.Wait = WaitKind::None;
  if (run.Call) {
    run.Call();
  } else {
    // Returns at the next wait or at the end. When a nested routine ends, control passes straight
    // to the one awaiting it, whose next wait then updates Current.
    run.Current.resume();
  }
  run.Running = false;
  // Only the top promise is checked, because an error in a nested routine is thrown again in the
  // routine that awaits it and reaches the top unless it is caught on the way.
  if (run.Top && run.Top.done() && run.Top.promise().Error) {
    std::string what = "an unknown error";
    try {
      std::rethrow_exception(run.Top.promise().Error);
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    const SceneComponent* owner = run.Owner.Get();
    Log::Error("Routines: a routine of " +
               (owner != nullptr ? Describe(*owner) : std::string("a destroyed component")) +
               " ended with an error: " + what);
  }
  if (run.Call || run.StopRequested || (run.Top && run.Top.done())) Finish(run);
}

void RoutineScheduler::Finish(Detail::RoutineRun& run) {
  if (run.Finished) return;
  run.Finished = true;
  // Destroying the top frame also destroys the nested ones, since each awaiting frame owns the
  // routine it awaits; Current would dangle, so it is cleared.
  if (run.Top) std::exchange(run.Top, {}).destroy();
  run.Current = {};
  run.Call = nullptr;
  if (SceneComponent* owner = run.Owner.Get()) --owner->_routineCount;
}

void RoutineScheduler::Advance() {
  // The count is fixed up front, so runs started during this phase are left for a later one.
  // Records live on the heap and are erased only after the loop, which keeps indices and
  // references valid while callbacks add more.
  const size_t count = _runs.size();
  for (size_t i = 0; i < count; ++i) {
    Detail::RoutineRun& run = *_runs[i];
    if (run.Finished || run.Running || !IsDue(run)) continue;
    if (run.Owner.Get() == nullptr) {
      Finish(run);
      continue;
    }
    Resume(run);
  }
  std::erase_if(_runs, [](const auto& run) { return run->Finished; });
}

RoutineHandle StartRoutine(SceneComponent& owner, Routine routine) {
  return owner.GetScene().Routines().Start(owner, std::move(routine));
}

void StopRoutine(const RoutineHandle& handle) {
  if (SceneComponent* owner = handle.Owner.Get()) owner->GetScene().Routines().Stop(handle.Id);
}

void StopAllRoutines(SceneComponent& owner) { owner.GetScene().Routines().StopAll(owner); }

bool IsRoutineRunning(const RoutineHandle& handle) {
  SceneComponent* owner = handle.Owner.Get();
  return owner != nullptr && owner->GetScene().Routines().IsRunning(handle.Id);
}

RoutineHandle Invoke(SceneComponent& owner, std::function<void()> call, double delaySeconds) {
  return owner.GetScene().Routines().Invoke(owner, std::move(call), delaySeconds);
}

}  // namespace Engine
