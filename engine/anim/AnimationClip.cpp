/*
 * Samples keyframed tracks at a moment into a pose and mixes two poses by weight. SampleInto maps
 * the time into the clip, then evaluates every track; rotations also get a quaternion, which
 * BlendInto slerps instead of mixing angles. Pose values point back at the clip's tracks, so the
 * track list must not change while a pose is in use.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Vec4 AnimationTrack::Evaluate(float time) const {
  if (Keys.empty()) return Vec4(0.0f);
  if (time <= Keys.front().Time) return Keys.front().Value;
  if (time >= Keys.back().Time) return Keys.back().Value;
  // The two returns above leave a time strictly inside the keys, so both neighbours exist. Keys at
  // 1 and 3 with time 1.5 give t = 0.25.
  auto next = std::upper_bound(Keys.begin(), Keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (Property == TrackProperty::Active) return a.Value;
  const float span = b.Time - a.Time;
  const float t = span > 0.0f ? (time - a.Time) / span : 1.0f;
  return a.Value + (b.Value - a.Value) * t;
}

Pose AnimationClip::Sample(float seconds) const {
  Pose pose;
  SampleInto(seconds, pose);
  return pose;
}

void AnimationClip::SampleInto(float seconds, Pose& pose) const {
  float t = seconds;
  if (Length > 0.0f) {
    if (Loop) {
      t = std::fmod(seconds, Length);
      // fmod keeps the sign: with length 2, -0.5 becomes 1.5.
      if (t < 0.0f) t += Length;
    } else {
      t = Math::Clamp(seconds, 0.0f, Length);
    }
  }
  pose.resize(Tracks.size());
  for (size_t i = 0; i < Tracks.size(); ++i) {
    const AnimationTrack& track = Tracks[i];
    PoseValue& v = pose[i];
    v.Track = &track;
    v.Property = track.Property;
    v.Value = track.Evaluate(t);
    if (track.Property == TrackProperty::Rotation) {
      v.Rotation = track.HeldRotation ? *track.HeldRotation : Math::Euler(Vec3(v.Value));
    } else {
      v.Rotation = Math::Identity;
    }
  }
}

void AnimationClip::Prepare() {
  for (AnimationTrack& track : Tracks) {
    // Cleared first, so a second call after the keys changed leaves no stale rotation.
    track.HeldRotation.reset();
    if (track.Property != TrackProperty::Rotation || track.Keys.empty()) continue;
    const Vec4 first = track.Keys.front().Value;
    // Between equal keys Evaluate gives a + (a - a) * t, which is a exactly.
    if (std::all_of(track.Keys.begin(), track.Keys.end(), [&](const Keyframe& k) { return k.Value == first; }))
      track.HeldRotation = Math::Euler(Vec3(first));
  }
}

Pose BlendPoses(const Pose& from, const Pose& to, float w) {
  Pose out = to;
  BlendInto(from, out, w);
  return out;
}

void BlendInto(const Pose& from, Pose& to, float w) {
  w = Math::Clamp01(w);
  // Only the entries `to` came with are searched; those appended below are copies from `from`.
  const size_t own = to.size();
  for (size_t i = 0; i < from.size(); ++i) {
    const PoseValue& a = from[i];
    // The two clips mostly list the same tracks in the same order.
    PoseValue* match = nullptr;
    if (i < own && to[i].SameTarget(a)) {
      match = &to[i];
    } else {
      auto found = std::find_if(to.begin(), to.begin() + static_cast<std::ptrdiff_t>(own),
                                [&](const PoseValue& b) { return b.SameTarget(a); });
      if (found != to.begin() + static_cast<std::ptrdiff_t>(own)) match = &*found;
    }
    if (match == nullptr) {
      to.push_back(a);
      continue;
    }
    switch (a.Property) {
      case TrackProperty::Rotation:
        match->Rotation = Math::Slerp(a.Rotation, match->Rotation, w);
        break;
      case TrackProperty::Active:
        // A flag cannot be mixed, so it switches to `to` at half weight.
        if (w < 0.5f) match->Value = a.Value;
        break;
      default:
        match->Value = a.Value + (match->Value - a.Value) * w;
        break;
    }
  }
}

}  // namespace Engine
