// Game time for the main loop: scaled and unscaled time, a cap on one frame's
// step, and the fixed-step bookkeeping that physics runs on.
#pragma once

#include <cstdint>

namespace Engine {

class GameClock {
 public:
  static constexpr double DefaultMaxDeltaTime = 1.0 / 3.0;
  static constexpr double DefaultFixedDeltaTime = 1.0 / 60.0;
  static constexpr int DefaultMaxFixedSteps = 10;

  // Advances the clock by one frame of `realDeltaSeconds` wall time. The real
  // delta is capped at MaxDeltaTime (a stall is not one huge step); negative or
  // NaN deltas count as zero. Game time moves by the capped delta times TimeScale.
  void Tick(double realDeltaSeconds);

  double Time() const { return _time; }  // scaled seconds since start
  double DeltaTime() const { return _deltaTime; }
  double UnscaledTime() const { return _unscaledTime; }
  double UnscaledDeltaTime() const { return _unscaledDeltaTime; }
  int64_t FrameCount() const { return _frameCount; }

  double TimeScale() const { return _timeScale; }
  // >= 0; 0 pauses game time and fixed steps, unscaled time goes on.
  void SetTimeScale(double scale);
  double MaxDeltaTime() const { return _maxDeltaTime; }
  void SetMaxDeltaTime(double seconds);  // > 0

  // Fixed steps run on game time: each Tick owes floor(accumulated / FixedDeltaTime)
  // steps, at most MaxFixedSteps per frame; time owed beyond that is dropped so a
  // slow machine slows the game down instead of falling further behind.
  double FixedDeltaTime() const { return _fixedDeltaTime; }
  void SetFixedDeltaTime(double seconds);  // > 0
  int MaxFixedSteps() const { return _maxFixedSteps; }
  void SetMaxFixedSteps(int steps);  // >= 1
  // Steps still owed this frame.
  int FixedStepsDue() const;
  // Takes one owed step, advancing FixedTime; false when none is owed.
  bool ConsumeFixedStep();
  // Game time at the last fixed step taken.
  double FixedTime() const { return _fixedTime; }

 private:
  double _time = 0.0;
  double _deltaTime = 0.0;
  double _unscaledTime = 0.0;
  double _unscaledDeltaTime = 0.0;
  int64_t _frameCount = 0;
  double _timeScale = 1.0;
  double _maxDeltaTime = DefaultMaxDeltaTime;
  double _fixedDeltaTime = DefaultFixedDeltaTime;
  int _maxFixedSteps = DefaultMaxFixedSteps;
  double _accumulator = 0.0;
  int _stepsTakenThisFrame = 0;
  double _fixedTime = 0.0;
};

// The engine's one clock, ticked by the main loop. Tests make their own GameClock.
GameClock& Clock();

// Wall-clock seconds since the program started (steady, never goes back).
double RealTime();

}  // namespace Engine
