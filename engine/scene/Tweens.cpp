/*
 * Runs time-based changes on scene objects. Start applies the first value and queues an entry;
 * each Advance works out every live entry's progress from its clock, eases it and hands it to the
 * entry's callback. Stopping only marks entries as done, and Advance erases them at its end.
 * Entries run in the order they were started, so when two tweens write the same value the later
 * one wins.
 */
#include "engine/scene/Tweens.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      // The mirror image of InQuad: halfway through time this gives 0.75, where InQuad gives 0.25.
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
      // Two half-size curves that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
  }
  return t;
}

TweenHandle TweenRunner::Start(SceneObject& target, float duration, Ease ease, Apply apply, TweenTime time) {
  // Written as a negated comparison so that a NaN duration also ends here and never reaches the
  // division in Advance.
  if (!(duration > 0.0f)) {
    apply(target, 1.0f);
    return {};
  }
  apply(target, Evaluate(ease, 0.0f));
  auto entry = std::make_unique<Entry>();
  entry->Id = _nextId++;
  entry->Target = target.Handle();
  // Measured from this frame's time, so the first frame shows the start value.
  entry->Time = time;
  entry->StartTime = time == TweenTime::Real ? _clock.UnscaledTime() : _clock.Time();
  entry->Duration = duration;
  entry->Easing = ease;
  entry->ApplyValue = std::move(apply);
  const TweenHandle handle{entry->Target, entry->Id};
  _entries.push_back(std::move(entry));
  return handle;
}

void TweenRunner::Stop(uint64_t id) {
  for (auto& e : _entries) {
    if (e->Id == id) e->Done = true;
  }
}

void TweenRunner::StopAll(const SceneObject& target) {
  const ObjectHandle handle = target.Handle();
  for (auto& e : _entries) {
    if (e->Target == handle) e->Done = true;
  }
}

bool TweenRunner::IsPlaying(uint64_t id) const {
  return std::any_of(_entries.begin(), _entries.end(), [&](const auto& e) { return e->Id == id && !e->Done; });
}

size_t TweenRunner::PlayingCount() const {
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->Done; }));
}

void TweenRunner::Advance() {
  const double gameNow = _clock.Time();
  const double realNow = _clock.UnscaledTime();
  // The count is fixed up front, so a tween started by a callback waits for the next Advance.
  // Entries are held by pointer, which keeps the reference below valid when such a start makes the
  // vector grow.
  const size_t count = _entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *_entries[i];
    if (e.Done) continue;
    SceneObject* target = e.Target.Get();
    if (target == nullptr) {
      e.Done = true;
      continue;
    }
    const double now = e.Time == TweenTime::Real ? realNow : gameNow;
    const float t = std::clamp(static_cast<float>((now - e.StartTime) / e.Duration), 0.0f, 1.0f);
    // Marked before the callback runs, so the final call already sees this tween as not playing.
    // Progress is exactly 1 by then, so the end value is applied.
    if (t >= 1.0f) e.Done = true;
    e.ApplyValue(*target, Evaluate(e.Easing, t));
  }
  std::erase_if(_entries, [](const auto& e) { return e->Done; });
}

TweenHandle TweenScale(SceneObject& object, const Vec3& from, const Vec3& to, float duration, Ease ease,
                       TweenTime time) {
  return object.GetScene().Tweens().Start(
      object, duration, ease,
      [from, to](SceneObject& target, float eased) {
        // Uses the end scale itself at the finish, so interpolation rounding leaves no small error
        // behind.
        target.GetTransform().SetLocalScale(eased >= 1.0f ? to : Math::LerpUnclamped(from, to, eased));
      },
      time);
}

TweenHandle TweenScale(Transform& transform, const Vec3& from, const Vec3& to, float duration, Ease ease,
                       TweenTime time) {
  return TweenScale(transform.Object(), from, to, duration, ease, time);
}

void StopTweens(SceneObject& object) { object.GetScene().Tweens().StopAll(object); }

void StopTweens(Transform& transform) { StopTweens(transform.Object()); }

// The runner is reached through the target's scene, so a handle whose object is gone reports false
// without any lookup.
bool IsTweenPlaying(const TweenHandle& handle) {
  SceneObject* target = handle.Target.Get();
  return target != nullptr && target->GetScene().Tweens().IsPlaying(handle.Id);
}

}  // namespace Engine
