// An animator controller: the parameters an animator has, its states (each
// playing a clip), the default state and the transitions between states, with
// conditions on the parameters, exit times and blend durations. Shared,
// read-only content: each Animator keeps its own parameter values and state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Asset.h"

namespace Engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

struct AnimatorParameter {
  std::string Name;
  AnimatorParameterType Type = AnimatorParameterType::Bool;
  float DefaultFloat = 0.0f;
  int DefaultInt = 0;
  bool DefaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// "If" holds for a true bool or a set trigger; "IfNot" for a false bool.
struct AnimatorCondition {
  std::string Parameter;
  ConditionMode Mode = ConditionMode::If;
  float Threshold = 0.0f;
};

struct AnimatorState {
  std::string Name;
  std::shared_ptr<const AnimationClip> Clip;  // null: an empty state that holds the pose
  float Speed = 1.0f;
  std::string SpeedParameter;        // float multiplier of Speed, when set
  std::string CycleOffsetParameter;  // float start offset (normalised), when set
};

struct AnimatorTransition {
  std::string From;  // empty: from any state
  std::string To;
  std::vector<AnimatorCondition> Conditions;  // all must hold
  std::optional<float> ExitTime;              // normalised time of the source it waits for
  float Duration = 0.1f;                      // seconds of blending
  bool CanTransitionToSelf = false;           // any-state transitions only
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> Parameters;
  std::vector<AnimatorState> States;
  std::string DefaultState;  // empty: the first state
  std::vector<AnimatorTransition> Transitions;

  const AnimatorState* FindState(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
  int StateIndex(std::string_view name) const;  // -1 when missing
  int DefaultStateIndex() const;                // -1 without states
};

}  // namespace Engine
