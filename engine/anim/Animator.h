// The Animator component: parameter values by name, the controller's state
// machine (transitions, blends, exit times, any-state), and the pose of the
// current clip written onto the object's children each animators phase.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Handles.h"
#include "engine/scene/SceneComponent.h"

namespace Engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public SceneComponent {
 public:
  AssetRef<AnimatorController> Controller;
  AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;

  static void Describe(FieldList<Animator>& f);

  // Runs every enabled animator of the scene: game-time ones on `dt`, the others on `unscaledDt`.
  static void UpdateAll(Scene& scene, float dt, float unscaledDt);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* GetController() const { return Controller.Get(); }

  // Unknown names (or the wrong kind) log a warning once per name and are ignored.
  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Jumps to the state at once (no blend), at `normalizedTime` of its clip. Only layer 0 exists.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

  bool IsInState(std::string_view name) const;
  const std::string& CurrentStateName() const;
  // Time in the current state over its clip's length; not wrapped (1.5 is halfway through the second loop).
  float NormalizedTime() const { return _stateTime; }
  bool IsInTransition() const { return _next >= 0; }
  const std::string& NextStateName() const;  // empty unless in a transition

  // Advances the state machine by `seconds` and applies the pose.
  void Advance(float seconds);

 protected:
  void OnEnable() override;

 private:
  struct Value {
    float F = 0.0f;
    int I = 0;
    bool B = false;
  };
  struct Target {
    std::string Path;
    ObjectHandle Object;
  };
  // The bound controller's names, worked out to indices when it is bound.
  struct Link {
    int From = -1;  // the source state (-1: any state, or none by that name)
    int To = -1;
    size_t FirstCondition = 0;  // its conditions' parameters start here in _conditionParameters
  };
  struct StateLinks {
    int Speed = -1;        // float parameter of the speed multiplier
    int CycleOffset = -1;  // float parameter of the start offset
    bool Resolved = false;
    std::vector<size_t> Targets;  // per track of the state's clip, into _targets
  };

  void Reset();
  void EnsureReady();
  Value* Find(std::string_view name, AnimatorParameterType type);
  const Value* Find(std::string_view name, AnimatorParameterType type) const;
  void Warn(std::string_view name) const;
  bool Holds(const AnimatorCondition& c, int parameter) const;
  bool TryTransitions();
  void Begin(int transition);
  void Enter(int state, float normalizedTime, int& index, float& time);
  float Rate(int state) const;
  float ClipLength(int state) const;
  void LinkController();
  int ParameterIndex(std::string_view name, AnimatorParameterType type) const;  // -1 when missing
  float FloatOr(int parameter, const std::string& name) const;
  void Apply();
  void SampleState(int state, float normalized, Pose& pose) const;
  SceneObject* Resolve(size_t target);
  size_t TargetOf(const AnimationTrack& track);
  const std::vector<size_t>& StateTargets(int state);
  size_t TargetByPath(const std::string& path);
  static void SetField(SceneObject& target, const PoseValue& v, const FieldValue& value);

  std::shared_ptr<const AnimatorController> _bound;  // what the values below were made for
  std::vector<Value> _values;                        // parallel to the controller's parameters
  int _state = -1;
  float _stateTime = 0.0f;  // normalised
  int _next = -1;
  float _nextTime = 0.0f;  // normalised
  float _blend = 0.0f;     // seconds into the transition
  float _blendDuration = 0.0f;
  std::vector<Target> _targets;
  std::vector<Link> _links;               // parallel to the controller's transitions
  std::vector<int> _conditionParameters;  // -1: no parameter by that name
  std::vector<StateLinks> _states;        // parallel to the controller's states
  Pose _pose, _nextPose;                  // sampling storage, kept between frames
  mutable std::vector<std::string> _warned;
};

}  // namespace Engine
