/*
 * Runs one animator per component: it turns a shared, read-only controller into per-instance
 * parameter values, a current state and a pose written onto scene objects. EnsureReady binds the
 * controller and builds index tables, so names need not be searched for in every frame's
 * transition tests. Advance moves the state times, lets TryTransitions and Begin change state,
 * then Apply samples the clips and writes the result to the targets. Those tables run parallel to
 * the bound controller's lists, so they hold only while _bound equals Controller.Target, and Reset
 * rebuilds them together. State times are in clip lengths, blend times in seconds.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <functional>
#include <typeindex>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

void Animator::Describe(FieldList<Animator>& f) {
  f.Field("Controller", &Animator::Controller);
  f.Enum("UpdateMode", &Animator::UpdateMode,
         {{"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}});
}

void Animator::UpdateAll(Scene& scene, float dt, float unscaledDt) {
  for (Animator* a : scene.LiveComponents<Animator>()) {
    // An earlier animator's events may have switched this one off.
    if (!a->IsActiveAndEnabled()) continue;
    a->Advance(a->UpdateMode == AnimatorUpdateMode::UnscaledTime ? unscaledDt : dt);
  }
}

// Path is updated along with Target so the reference keeps naming the controller it holds; a null
// controller leaves both empty and unbinds the animator.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  Controller.Path = controller != nullptr ? controller->Path() : std::string();
  Controller.Target = std::move(controller);
  EnsureReady();
}

// Binding here lets the const getters answer before the first Advance, since they cannot bind by
// themselves.
void Animator::OnEnable() { EnsureReady(); }

// Drops everything derived from the previous controller and starts over with default values and no
// state; the next Advance enters the default state. _warned is kept, so a name already reported
// stays quiet under the new controller too.
void Animator::Reset() {
  _bound = Controller.Target;
  _values.clear();
  _targets.clear();
  _links.clear();
  _conditionParameters.clear();
  _states.clear();
  _state = -1;
  _next = -1;
  _stateTime = _nextTime = _blend = _blendDuration = 0.0f;
  if (_bound == nullptr) return;
  for (const AnimatorParameter& p : _bound->Parameters)
    _values.push_back({p.DefaultFloat, p.DefaultInt, p.DefaultBool});
  // Needs _bound already set, as it reads the names from there.
  LinkController();
}

// Condition parameters of all transitions lie in one flat list: if the first transition has two
// conditions and the second three, their FirstCondition values are 0 and 2. A name that isn't
// found still takes its slot as -1, which keeps the offsets right and makes Holds fail that
// condition.
void Animator::LinkController() {
  const AnimatorController& c = *_bound;
  for (const AnimatorTransition& t : c.Transitions) {
    _links.push_back({t.From.empty() ? -1 : c.StateIndex(t.From), c.StateIndex(t.To), _conditionParameters.size()});
    for (const AnimatorCondition& condition : t.Conditions) {
      const AnimatorParameter* p = c.FindParameter(condition.Parameter);
      _conditionParameters.push_back(p != nullptr ? static_cast<int>(p - c.Parameters.data()) : -1);
    }
  }
  for (const AnimatorState& s : c.States) {
    StateLinks& links = _states.emplace_back();
    links.Speed = ParameterIndex(s.SpeedParameter, AnimatorParameterType::Float);
    links.CycleOffset = ParameterIndex(s.CycleOffsetParameter, AnimatorParameterType::Float);
  }
}

int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type) const {
  const auto& params = _bound->Parameters;
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].Name == name && params[i].Type == type) return static_cast<int>(i);
  }
  return -1;
}

float Animator::FloatOr(int parameter, const std::string& name) const {
  // A name with no float parameter behind it reads as 0, with its warning.
  return parameter >= 0 ? _values[static_cast<size_t>(parameter)].F : GetFloat(name);
}

// Compares pointers, so a Controller.Target assigned directly is noticed at the next setter, Play
// or Advance.
void Animator::EnsureReady() {
  if (_bound != Controller.Target) Reset();
}

// Shares the const lookup; casting const away is sound because this object is itself non-const.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) {
  return const_cast<Value*>(std::as_const(*this).Find(name, type));
}

const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterType type) const {
  // While a newly assigned controller is not yet bound, _values still belongs to the old one, so
  // the lookup fails rather than reading a slot of the wrong controller.
  if (_bound != nullptr && _bound == Controller.Target) {
    const int i = ParameterIndex(name, type);
    if (i >= 0) return &_values[static_cast<size_t>(i)];
  }
  Warn(name);
  return nullptr;
}

void Animator::Warn(std::string_view name) const {
  // Game code sets its parameters every frame: one warning per name is enough.
  if (std::find(_warned.begin(), _warned.end(), name) != _warned.end()) return;
  _warned.emplace_back(name);
  const std::string owner = IsAttached() ? Object().Name() : std::string("?");
  Log::Warning("Animator: parameter '" + std::string(name) + "' of that kind does not exist on '" + owner + "'");
}

// Binding comes first in each setter: a Reset afterwards would put the defaults back over the
// value just set.
void Animator::SetBool(std::string_view name, bool value) {
  EnsureReady();
  if (Value* v = Find(name, AnimatorParameterType::Bool)) v->B = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  EnsureReady();
  if (Value* v = Find(name, AnimatorParameterType::Float)) v->F = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  EnsureReady();
  if (Value* v = Find(name, AnimatorParameterType::Int)) v->I = value;
}
void Animator::SetTrigger(std::string_view name) {
  EnsureReady();
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->B = true;
}
void Animator::ResetTrigger(std::string_view name) {
  EnsureReady();
  if (Value* v = Find(name, AnimatorParameterType::Trigger)) v->B = false;
}
// Bools and triggers both live in Value::B, but Find matches on type, so the controller is asked
// first which of the two the name is.
bool Animator::GetBool(std::string_view name) const {
  const AnimatorParameter* p = Controller.Get() != nullptr ? Controller.Get()->FindParameter(name) : nullptr;
  const bool trigger = p != nullptr && p->Type == AnimatorParameterType::Trigger;
  const Value* v = Find(name, trigger ? AnimatorParameterType::Trigger : AnimatorParameterType::Bool);
  return v != nullptr && v->B;
}
float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Float);
  return v != nullptr ? v->F : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name, AnimatorParameterType::Int);
  return v != nullptr ? v->I : 0;
}
bool Animator::HasParameter(std::string_view name) const {
  const AnimatorController* c = Controller.Get();
  return c != nullptr && c->FindParameter(name) != nullptr;
}

// Unlike Enter, this takes the time as given and adds no cycle offset. A running blend is dropped,
// and the pose changes only at the next Advance. An unknown state leaves everything as it was.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  EnsureReady();
  RM_ASSERT(layer == 0, "animators have one layer");
  const int index = _bound != nullptr ? _bound->StateIndex(stateName) : -1;
  if (index < 0) {
    Log::Warning("Animator: no state '" + std::string(stateName) + "' to play on '" +
                 (IsAttached() ? Object().Name() : std::string("?")) + "'");
    return;
  }
  _state = index;
  _stateTime = normalizedTime;
  _next = -1;
}

// During a blend this still names the source state until the blend completes. Before any state is
// entered the current name is empty.
bool Animator::IsInState(std::string_view name) const { return CurrentStateName() == name; }

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  if (_bound == nullptr || _state < 0) return kNone;
  return _bound->States[static_cast<size_t>(_state)].Name;
}

const std::string& Animator::NextStateName() const {
  static const std::string kNone;
  if (_bound == nullptr || _next < 0) return kNone;
  return _bound->States[static_cast<size_t>(_next)].Name;
}

// A state with no clip, or a clip of length zero, counts as one second long, which keeps Rate from
// dividing by zero and still lets exit times pass.
float Animator::ClipLength(int state) const {
  const AnimatorState& s = _bound->States[static_cast<size_t>(state)];
  return s.Clip != nullptr && s.Clip->Length > 0.0f ? s.Clip->Length : 1.0f;
}

// Gives clip lengths per second: speed 2 with a multiplier of 0.5 on a 4 second clip gives 0.25,
// so one pass takes 4 seconds.
float Animator::Rate(int state) const {
  const AnimatorState& s = _bound->States[static_cast<size_t>(state)];
  float multiplier = 1.0f;
  if (!s.SpeedParameter.empty()) multiplier = FloatOr(_states[static_cast<size_t>(state)].Speed, s.SpeedParameter);
  return s.Speed * multiplier / ClipLength(state);
}

// index and time are references to either the _state or the _next pair, so the same code starts
// the default state and the target of a transition.
void Animator::Enter(int state, float normalizedTime, int& index, float& time) {
  const AnimatorState& s = _bound->States[static_cast<size_t>(state)];
  index = state;
  time = normalizedTime;
  if (!s.CycleOffsetParameter.empty())
    time += FloatOr(_states[static_cast<size_t>(state)].CycleOffset, s.CycleOffsetParameter);
}

bool Animator::Holds(const AnimatorCondition& c, int parameter) const {
  if (parameter < 0) return false;
  const AnimatorParameter* p = &_bound->Parameters[static_cast<size_t>(parameter)];
  const Value& v = _values[static_cast<size_t>(parameter)];
  const float number = p->Type == AnimatorParameterType::Float ? v.F : static_cast<float>(v.I);
  switch (c.Mode) {
    case ConditionMode::If:
      return v.B;
    case ConditionMode::IfNot:
      return !v.B;
    case ConditionMode::Greater:
      return number > c.Threshold;
    case ConditionMode::Less:
      return number < c.Threshold;
    // The threshold is cut toward zero before comparing, so 2.9 matches the integer 2.
    case ConditionMode::Equals:
      return v.I == static_cast<int>(c.Threshold);
    case ConditionMode::NotEqual:
      return v.I != static_cast<int>(c.Threshold);
  }
  return false;
}

// Starts at most one transition and tells whether it did. Any-state transitions may interrupt a
// blend; those tied to a state wait until it is over.
bool Animator::TryTransitions() {
  // Any-state transitions first, then the current state's, each in file order.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < _bound->Transitions.size(); ++i) {
      const AnimatorTransition& t = _bound->Transitions[i];
      const Link& link = _links[i];
      // Decided by the name and not by link.From, which is -1 for an unknown source state as well.
      // Such a transition falls into the second pass and never matches, because _state is not
      // negative by then.
      const bool fromAny = t.From.empty();
      if (fromAny != (pass == 0)) continue;
      if (link.To < 0) continue;
      if (fromAny) {
        // During a blend the target counts as the state being shown, so a condition that stays
        // true does not restart the blend into it every frame.
        const int showing = _next >= 0 ? _next : _state;
        if (link.To == showing && !t.CanTransitionToSelf) continue;
      } else {
        if (_next >= 0 || link.From != _state) continue;
        // State time is not wrapped: with an exit time of 0.9, a state at 1.2 in its second loop
        // passes at once.
        if (t.ExitTime && _stateTime < *t.ExitTime) continue;
      }
      bool holds = true;
      for (size_t c = 0; c < t.Conditions.size() && holds; ++c)
        holds = Holds(t.Conditions[c], _conditionParameters[link.FirstCondition + c]);
      if (!holds) continue;
      Begin(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

// Only one source and one target exist, so a blend from A to B interrupted by C goes on as B to C.
// Triggers are cleared before anything else changes, so a chained transition in the same frame
// cannot use them again.
void Animator::Begin(int transition) {
  const AnimatorTransition& t = _bound->Transitions[static_cast<size_t>(transition)];
  const Link& link = _links[static_cast<size_t>(transition)];
  // A transition uses up the triggers it tested.
  for (size_t c = 0; c < t.Conditions.size(); ++c) {
    const int p = _conditionParameters[link.FirstCondition + c];
    if (p >= 0 && _bound->Parameters[static_cast<size_t>(p)].Type == AnimatorParameterType::Trigger)
      _values[static_cast<size_t>(p)].B = false;
  }
  if (_next >= 0) {  // interrupted: the blend target becomes the source
    _state = _next;
    _stateTime = _nextTime;
  }
  Enter(link.To, 0.0f, _next, _nextTime);
  _blend = 0.0f;
  _blendDuration = std::max(0.0f, t.Duration);
  // An instant transition ends here with _next back at -1, which is what lets the loop in Advance
  // try another.
  if (_blendDuration <= 0.0f) {
    _state = _next;
    _stateTime = _nextTime;
    _next = -1;
  }
}

// Times move before transitions are tested, so exit times see this frame's progress, and a newly
// entered state is first shown at its start time. The pose is applied last, for whichever state
// came out of it.
void Animator::Advance(float seconds) {
  EnsureReady();
  if (_bound == nullptr || _bound->States.empty()) return;
  if (_state < 0) Enter(_bound->DefaultStateIndex(), 0.0f, _state, _stateTime);
  _stateTime += seconds * Rate(_state);
  if (_next >= 0) {
    _nextTime += seconds * Rate(_next);
    // The blend runs on plain seconds, unaffected by either state's speed.
    _blend += seconds;
    if (_blend >= _blendDuration) {
      _state = _next;
      _stateTime = _nextTime;
      _next = -1;
    }
  }
  // A few chained instant transitions may fire in one frame; the cap keeps a
  // cycle of them from spinning.
  for (int i = 0; i < 4 && TryTransitions() && _next < 0; ++i) {
  }
  Apply();
}

void Animator::SetField(SceneObject& target, const PoseValue& v, const FieldValue& value) {
  const TypeDescriptor<SceneComponent>* type = ComponentTypes().Find(v.Track->Component);
  const FieldInfo<SceneComponent>* field = type != nullptr ? type->FindField(v.Track->Field) : nullptr;
  if (field == nullptr) return;  // checked when the clip was read
  for (const auto& c : target.Components()) {
    // Matches the exact class, so a component derived from the named type is passed over; the
    // first match gets the value, and without one nothing happens.
    if (std::type_index(typeid(*c)) == type->Type) {
      field->Set(*c, value);
      return;
    }
  }
}

// Tracks with the same path share one entry, and so one object lookup. Indices are handed out
// instead of pointers because push_back may move the entries; they stay valid until Reset.
size_t Animator::TargetByPath(const std::string& path) {
  auto same = std::find_if(_targets.begin(), _targets.end(), [&](const Target& t) { return t.Path == path; });
  if (same != _targets.end()) return static_cast<size_t>(same - _targets.begin());
  _targets.push_back({path, {}});
  return _targets.size() - 1;
}

size_t Animator::TargetOf(const AnimationTrack& track) {
  // A pose holds the tracks of the state being shown and of the one it blends
  // into; each state works out its tracks' targets by path once.
  for (const int state : {_state, _next}) {
    if (state < 0) continue;
    const AnimationClip* clip = _bound->States[static_cast<size_t>(state)].Clip.get();
    if (clip == nullptr) continue;
    // std::less orders pointers into different arrays consistently, which the built-in < does not
    // promise, and the track may belong to the other state's clip.
    const std::less<const AnimationTrack*> before;
    const AnimationTrack* first = clip->Tracks.data();
    if (before(&track, first) || !before(&track, first + clip->Tracks.size())) continue;
    return StateTargets(state)[static_cast<size_t>(&track - first)];
  }
  return TargetByPath(track.Path);
}

const std::vector<size_t>& Animator::StateTargets(int state) {
  StateLinks& links = _states[static_cast<size_t>(state)];
  // The flag, not an empty list, marks the work as done, so a state without a clip or tracks isn't
  // worked out again.
  if (!links.Resolved) {
    const AnimationClip* clip = _bound->States[static_cast<size_t>(state)].Clip.get();
    if (clip != nullptr) {
      for (const AnimationTrack& t : clip->Tracks) links.Targets.push_back(TargetByPath(t.Path));
    }
    links.Resolved = true;
  }
  return links.Targets;
}

// A path that finds nothing is looked up again on every call, so a child added later is picked up.
// An empty path means the animator's own object.
SceneObject* Animator::Resolve(size_t target) {
  Target& t = _targets[target];
  if (SceneObject* o = t.Object.Get()) return o;
  t.Object = t.Path.empty() ? &Object() : Object().Find(t.Path);
  return t.Object.Get();
}

void Animator::SampleState(int state, float normalized, Pose& pose) const {
  const AnimatorState& s = _bound->States[static_cast<size_t>(state)];
  if (s.Clip != nullptr) {
    s.Clip->SampleInto(normalized * s.Clip->Length, pose);
  } else {
    // Clearing stops the previous sample from being applied again; the targets simply keep their
    // last values.
    pose.clear();
  }
}

void Animator::Apply() {
  if (!IsAttached()) return;
  SampleState(_state, _stateTime, _pose);
  if (_next >= 0) {
    SampleState(_next, _nextTime, _nextPose);
    // The blended pose ends up in _nextPose, which is read below. At 0.1 seconds into a 0.4 second
    // blend the weight is 0.25.
    BlendInto(_pose, _nextPose, _blendDuration > 0.0f ? _blend / _blendDuration : 1.0f);
  }
  // Outside a blend value i of the pose is track i of the state's clip.
  const bool blending = _next >= 0;
  const Pose& pose = blending ? _nextPose : _pose;
  // The shortcut relies on pose and clip tracks having the same order and count; a blended pose
  // mixes two clips, so there each value's track is looked up through TargetOf.
  const std::vector<size_t>* direct = blending ? nullptr : &StateTargets(_state);
  for (size_t i = 0; i < pose.size(); ++i) {
    const PoseValue& v = pose[i];
    SceneObject* target = Resolve(direct != nullptr ? (*direct)[i] : TargetOf(*v.Track));
    if (target == nullptr) continue;
    Transform& t = target->GetTransform();
    switch (v.Property) {
      case TrackProperty::Position:
        t.SetLocalPosition(v.Value);
        break;
      case TrackProperty::Rotation:
        t.SetLocalRotation(v.Rotation);
        break;
      case TrackProperty::Scale:
        t.SetLocalScale(v.Value);
        break;
      case TrackProperty::Active:
        // The animator's own object is left alone: once switched off, UpdateAll would skip it and
        // the clip could not switch it on again.
        if (target != &Object()) target->SetActive(v.Value.x > 0.5f);
        break;
      case TrackProperty::Float:
        SetField(*target, v, FieldValue(v.Value.x));
        break;
      case TrackProperty::Color:
        SetField(*target, v, FieldValue(Engine::Color(v.Value.x, v.Value.y, v.Value.z, v.Value.w)));
        break;
    }
  }
}

}  // namespace Engine
