// A clip: keyframed tracks on child objects of the animated object, found by
// path ("" is the object itself, "ArmL", "Body/Hat"). Position, rotation (Euler
// degrees) and scale interpolate linearly between keys; the active flag steps.
// Float and colour tracks drive a declared field of a component on the object
// by type and field name ("CanvasGroup" "Alpha", "Image" "Color"), so UI fades
// and tints animate through the type registry.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"

namespace Engine {

enum class TrackProperty { Position, Rotation, Scale, Active, Float, Color };

struct Keyframe {
  float Time = 0.0f;
  Vec4 Value{0.0f};  // xyz for vectors, x for floats (Active: x > 0.5), rgba for colours
};

struct AnimationTrack {
  std::string Path;
  TrackProperty Property = TrackProperty::Position;
  std::string Component;  // Float and Color tracks: registered type name and field
  std::string Field;
  std::vector<Keyframe> Keys;  // sorted by time
  // A rotation track whose keys all hold one angle always gives this rotation
  // (set by AnimationClip::Prepare), so sampling skips its Euler conversion.
  std::optional<Quat> HeldRotation;

  Vec4 Evaluate(float time) const;
};

// One sampled value per (path, property): what a clip, or a blend of two, says.
// The value points at the track it came from (path, component and field are
// the track's), so sampling copies no names; the clip outlives its poses.
struct PoseValue {
  const AnimationTrack* Track = nullptr;
  TrackProperty Property = TrackProperty::Position;
  Vec4 Value{0.0f};  // Euler for rotation until applied
  Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

  const std::string& Path() const { return Track->Path; }
  // Both drive the same thing: the same path, property, component and field.
  bool SameTarget(const PoseValue& o) const {
    return Track == o.Track || (Property == o.Property && Track->Path == o.Track->Path &&
                                Track->Component == o.Track->Component && Track->Field == o.Track->Field);
  }
};
using Pose = std::vector<PoseValue>;

class AnimationClip : public Asset {
 public:
  float Length = 1.0f;  // seconds, > 0
  bool Loop = true;
  std::vector<AnimationTrack> Tracks;

  // The clip at `seconds` from its start (wrapped when looping, held at the end otherwise).
  Pose Sample(float seconds) const;
  // The same into `pose`, whose storage is reused: value i is track i's.
  void SampleInto(float seconds, Pose& pose) const;
  // Works out ahead what every sample would: the rotation of tracks that hold one
  // angle. The clip readers call it; a clip made by hand samples the same without.
  void Prepare();
};

// `from` weighted 1 - w and `to` weighted w; values only one side has are kept.
Pose BlendPoses(const Pose& from, const Pose& to, float w);
// The same in place: `to` becomes the blend.
void BlendInto(const Pose& from, Pose& to, float w);

}  // namespace Engine
