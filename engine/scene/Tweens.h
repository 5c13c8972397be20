// Tweens: values of scene objects eased over game time, advanced in the routines
// phase. A tween sets its start value at once when it starts; stopping leaves the
// value where the tween had brought it. The default easing is ease-out quad
// (fast start, gentle landing), the usual choice for button feedback. A tween on
// real time runs on while the game clock stands still (a button on a pause card).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Math.h"
#include "engine/scene/Handles.h"

namespace Engine {

class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// Which clock a tween's seconds are counted on.
enum class TweenTime { Game, Real };

// Maps progress t in [0, 1] to eased progress (0 at 0, 1 at 1).
float Evaluate(Ease ease, float t);

struct TweenHandle {
  ObjectHandle Target;
  uint64_t Id = 0;
  bool IsNull() const { return Id == 0; }
};

class TweenRunner {
 public:
  // Receives the eased progress; the object is alive when it is called.
  using Apply = std::function<void(SceneObject& target, float eased)>;

  explicit TweenRunner(const GameClock& clock) : _clock(clock) {}

  // A duration of zero or less applies the end value at once and gives a null handle.
  TweenHandle Start(SceneObject& target, float duration, Ease ease, Apply apply, TweenTime time = TweenTime::Game);
  void Stop(uint64_t id);
  void StopAll(const SceneObject& target);
  bool IsPlaying(uint64_t id) const;
  size_t PlayingCount() const;

  void Advance();

 private:
  struct Entry {
    uint64_t Id = 0;
    ObjectHandle Target;
    double StartTime = 0.0;
    float Duration = 0.0f;
    Ease Easing = Ease::OutQuad;
    TweenTime Time = TweenTime::Game;
    Apply ApplyValue;
    bool Done = false;
  };
  const GameClock& _clock;
  std::vector<std::unique_ptr<Entry>> _entries;
  uint64_t _nextId = 1;
};

// Local scale from `from` to `to` over `duration` seconds of game time (or real time).
TweenHandle TweenScale(SceneObject& object, const Vec3& from, const Vec3& to, float duration, Ease ease = Ease::OutQuad,
                       TweenTime time = TweenTime::Game);
TweenHandle TweenScale(Transform& transform, const Vec3& from, const Vec3& to, float duration,
                       Ease ease = Ease::OutQuad, TweenTime time = TweenTime::Game);
void StopTweens(SceneObject& object);
void StopTweens(Transform& transform);
bool IsTweenPlaying(const TweenHandle& handle);

}  // namespace Engine
