#include "engine/core/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Assert.h"

namespace Engine {

namespace {

// Accumulated sums of 1/60 drift below 1/60 by a rounding error; without this
// slack a steady 60 Hz frame would owe 0 steps one frame and 2 the next.
constexpr double kStepSlack = 1e-9;

std::chrono::steady_clock::time_point StartPoint() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

// Taken while the program starts, so RealTime counts from then, not from its first call.
[[maybe_unused]] const auto kStartTaken = StartPoint();

}  // namespace

void GameClock::Tick(double realDeltaSeconds) {
  double real = std::isnan(realDeltaSeconds) ? 0.0 : std::clamp(realDeltaSeconds, 0.0, _maxDeltaTime);
  _unscaledDeltaTime = real;
  _deltaTime = real * _timeScale;
  _unscaledTime += _unscaledDeltaTime;
  _time += _deltaTime;
  ++_frameCount;

  _accumulator += _deltaTime;
  _stepsTakenThisFrame = 0;
  double cap = _maxFixedSteps * _fixedDeltaTime;
  if (_accumulator > cap + _fixedDeltaTime) {
    // Keep the phase within a step, drop the whole steps beyond the cap.
    _accumulator = cap + std::fmod(_accumulator - cap, _fixedDeltaTime);
  }
}

void GameClock::SetTimeScale(double scale) {
  RM_ASSERT(scale >= 0.0, "time scale must be zero or more");
  _timeScale = scale;
}

void GameClock::SetMaxDeltaTime(double seconds) {
  RM_ASSERT(seconds > 0.0, "max delta time must be positive");
  _maxDeltaTime = seconds;
}

void GameClock::SetFixedDeltaTime(double seconds) {
  RM_ASSERT(seconds > 0.0, "fixed delta time must be positive");
  _fixedDeltaTime = seconds;
}

void GameClock::SetMaxFixedSteps(int steps) {
  RM_ASSERT(steps >= 1, "at least one fixed step per frame");
  _maxFixedSteps = steps;
}

int GameClock::FixedStepsDue() const {
  int owed = static_cast<int>(std::floor((_accumulator + kStepSlack) / _fixedDeltaTime));
  return std::clamp(owed, 0, _maxFixedSteps - _stepsTakenThisFrame);
}

bool GameClock::ConsumeFixedStep() {
  if (FixedStepsDue() <= 0) return false;
  _accumulator = std::max(0.0, _accumulator - _fixedDeltaTime);
  _fixedTime += _fixedDeltaTime;
  ++_stepsTakenThisFrame;
  return true;
}

GameClock& Clock() {
  static GameClock clock;
  return clock;
}

double RealTime() { return std::chrono::duration<double>(std::chrono::steady_clock::now() - StartPoint()).count(); }

}  // namespace Engine
