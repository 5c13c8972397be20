// Timed routines as C++ coroutines. A routine is a function returning Routine that
// waits with
//   co_await WaitSeconds{s};      // game time: stands still while the time scale is 0
//   co_await WaitRealSeconds{s};  // real time: goes on whatever the time scale
//   co_await NextFrame{};         // the routines phase of the next frame
//   co_await OtherRoutine();      // runs another routine to its end, then goes on
// and is started on a component with StartRoutine (RoutineScheduler.h). The
// scheduler owns the coroutine frames and destroys them when a routine ends or is
// stopped.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace Engine {

namespace Detail {
struct RoutineRun;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    Detail::RoutineRun* Run = nullptr;  // the scheduler's record, shared along nested routines
    std::coroutine_handle<> Continuation;
    std::exception_ptr Error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    // Nothing runs until the scheduler (or an awaiting routine) starts it.
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle self) const noexcept {
        std::coroutine_handle<> next = self.promise().Continuation;
        return next ? next : std::noop_coroutine();
      }
      void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { Error = std::current_exception(); }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool IsValid() const { return static_cast<bool>(_handle); }
  // Hands the frame over to the scheduler.
  Handle Release() { return std::exchange(_handle, {}); }

  // Awaiting a routine inside another runs it to its end as part of the outer one.
  struct Awaiter;
  Awaiter operator co_await() && noexcept;

 private:
  explicit Routine(Handle handle) : _handle(handle) {}
  void Reset() {
    if (_handle) _handle.destroy();
    _handle = {};
  }
  Handle _handle;
};

struct Routine::Awaiter {
  Routine Inner;
  bool await_ready() const noexcept { return !Inner._handle || Inner._handle.done(); }
  std::coroutine_handle<> await_suspend(Handle outer) const noexcept {
    promise_type& inner = Inner._handle.promise();
    inner.Run = outer.promise().Run;
    inner.Continuation = outer;
    return Inner._handle;
  }
  void await_resume() const {
    if (Inner._handle && Inner._handle.promise().Error) std::rethrow_exception(Inner._handle.promise().Error);
  }
};

inline Routine::Awaiter Routine::operator co_await() && noexcept { return Awaiter{std::move(*this)}; }

enum class WaitKind { None, GameTime, RealTime, NextFrame };

namespace Detail {
void Suspend(Routine::Handle routine, WaitKind kind, double seconds);
}

struct WaitSeconds {
  double Seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const { Detail::Suspend(routine, WaitKind::GameTime, Seconds); }
  void await_resume() const noexcept {}
};

struct WaitRealSeconds {
  double Seconds = 0.0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const { Detail::Suspend(routine, WaitKind::RealTime, Seconds); }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle routine) const { Detail::Suspend(routine, WaitKind::NextFrame, 0.0); }
  void await_resume() const noexcept {}
};

}  // namespace Engine
