/*
 * Reads animation clips and animator controllers from JSON text, and registers the loader for the
 * "animations/" folder. The loader finds and reads a file, then picks ReadAnimationClip or
 * ReadAnimatorController by the ending of its name; a controller gets its clips through the asset
 * cache. Problems are appended to the caller's error list and reading mostly goes on, so one pass
 * can report several. Each reader notes the length of that list at its start and returns null if
 * it grew. A controller is read parameters first, then states, then transitions, because later
 * parts look up names from earlier ones.
 */
#include "engine/anim/AnimationFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipCache.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/JsonTree.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {
namespace {

using JsonTree::Value;

// Holds references, so the file name and the error list must outlive it. The getters return false
// or null both for an absent key and for one of the wrong kind, but only the wrong kind, or an
// absent required key, adds an error. On false `out` is untouched, so whatever default the caller
// put there stands.
struct Reader {
  const std::string& File;
  ContentErrors& Errors;

  void Fail(const std::string& pointer, const std::string& message) { Errors.push_back({File, pointer, message}); }

  // The value must already be known to be an object, since the pointer is used unchecked; callers
  // go through ReadRoot or Object first. Reporting unknown keys keeps a misspelt optional key from
  // being silently ignored.
  void CheckKeys(const Value& object, std::initializer_list<std::string_view> allowed, const std::string& pointer) {
    for (const auto& [key, v] : *object.AsObject()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
        Fail(JsonTree::Join(pointer, key), "unknown key");
      }
    }
  }
  bool Object(const Value& v, const std::string& pointer) {
    if (v.AsObject() != nullptr) return true;
    Fail(pointer, "expected an object, got " + v.Describe());
    return false;
  }
  const JsonTree::Array* Array(const Value& object, std::string_view key, const std::string& pointer, bool required) {
    const Value* v = object.Find(key);
    if (v == nullptr) {
      // An absent key has no place of its own in the file, so the error points at the object that
      // lacks it.
      if (required) Fail(pointer, "missing \"" + std::string(key) + "\"");
      return nullptr;
    }
    if (const JsonTree::Array* a = v->AsArray()) return a;
    Fail(JsonTree::Join(pointer, key), "expected an array, got " + v->Describe());
    return nullptr;
  }
  bool Number(const Value& object, std::string_view key, const std::string& pointer, float& out) {
    const Value* v = object.Find(key);
    if (v == nullptr) return false;
    if (const double* d = v->Number()) {
      out = static_cast<float>(*d);
      return true;
    }
    Fail(JsonTree::Join(pointer, key), "expected a number, got " + v->Describe());
    return false;
  }
  bool Bool(const Value& object, std::string_view key, const std::string& pointer, bool& out) {
    const Value* v = object.Find(key);
    if (v == nullptr) return false;
    if (const bool* b = v->Bool()) {
      out = *b;
      return true;
    }
    Fail(JsonTree::Join(pointer, key), "expected true or false, got " + v->Describe());
    return false;
  }
  bool String(const Value& object, std::string_view key, const std::string& pointer, std::string& out,
              bool required = false) {
    const Value* v = object.Find(key);
    if (v == nullptr) {
      if (required) Fail(pointer, "missing \"" + std::string(key) + "\"");
      return false;
    }
    if (const std::string* s = v->String()) {
      out = *s;
      return true;
    }
    Fail(JsonTree::Join(pointer, key), "expected a string, got " + v->Describe());
    return false;
  }
};

// An object at the root is a precondition of the CheckKeys call that both readers make next.
bool ReadRoot(std::string_view text, const std::string& file, ContentErrors& errors, Value& root) {
  if (!JsonTree::Parse(text, file, root, errors)) return false;
  if (root.AsObject() == nullptr) {
    errors.push_back({file, "", "expected an object, got " + root.Describe()});
    return false;
  }
  return true;
}

// Float and colour tracks name a registered component type and one of its fields of that kind.
void CheckFieldTarget(Reader& r, const Value& v, const std::string& at, AnimationTrack& track) {
  // Stops at the first of the two that is missing, since the lookups below need both names.
  if (!r.String(v, "component", at, track.Component, true) || !r.String(v, "field", at, track.Field, true)) return;
  const TypeDescriptor<SceneComponent>* type = ComponentTypes().Find(track.Component);
  if (type == nullptr) {
    r.Fail(JsonTree::Join(at, "component"), "no component type \"" + track.Component + "\" is registered");
    return;
  }
  const FieldInfo<SceneComponent>* field = type->FindField(track.Field);
  const FieldKind wanted = track.Property == TrackProperty::Float ? FieldKind::Float : FieldKind::Color;
  // The field must hold a single value of exactly the wanted kind; a list of floats does not serve
  // a float track. TargetsRegistered makes the same test and has to change together with this one.
  if (field == nullptr || field->Kind != wanted || field->IsList) {
    r.Fail(JsonTree::Join(at, "field"),
           track.Component + " has no " + std::string(ToString(wanted)) + " field \"" + track.Field + "\"");
  }
}

// A kept clip was checked against the component types of the run that parsed it;
// this run must know the same ones, or the clip is read again to say what is missing.
bool TargetsRegistered(const AnimationClip& clip) {
  for (const AnimationTrack& track : clip.Tracks) {
    // The other properties act on the object itself and need no registered type.
    if (track.Property != TrackProperty::Float && track.Property != TrackProperty::Color) continue;
    const TypeDescriptor<SceneComponent>* type = ComponentTypes().Find(track.Component);
    // An unknown type gives a null field, so the one test below covers both cases.
    const FieldInfo<SceneComponent>* field = type != nullptr ? type->FindField(track.Field) : nullptr;
    const FieldKind wanted = track.Property == TrackProperty::Float ? FieldKind::Float : FieldKind::Color;
    if (field == nullptr || field->Kind != wanted || field->IsList) return false;
  }
  return true;
}

// Appends one track to the clip. A track with errors may still be appended, which does not matter
// because ReadAnimationClip gives up the whole clip once any error was added.
void ReadTrack(Reader& r, const Value& v, const std::string& at, AnimationClip& clip) {
  if (!r.Object(v, at)) return;
  r.CheckKeys(v, {"path", "property", "component", "field", "keys"}, at);
  AnimationTrack track;
  r.String(v, "path", at, track.Path);
  std::string property;
  if (r.String(v, "property", at, property, true)) {
    static const std::pair<std::string_view, TrackProperty> kNames[] = {
        {"position", TrackProperty::Position}, {"rotation", TrackProperty::Rotation}, {"scale", TrackProperty::Scale},
        {"active", TrackProperty::Active},     {"float", TrackProperty::Float},       {"color", TrackProperty::Color}};
    auto it = std::find_if(std::begin(kNames), std::end(kNames), [&](const auto& n) { return n.first == property; });
    // After an unknown name the property stays at Position, so the keys are still checked, against
    // the four-number shape.
    if (it == std::end(kNames)) {
      r.Fail(JsonTree::Join(at, "property"),
             "expected position, rotation, scale, active, float or color, got \"" + property + "\"");
    } else {
      track.Property = it->second;
    }
  }
  if (track.Property == TrackProperty::Float || track.Property == TrackProperty::Color) {
    CheckFieldTarget(r, v, at, track);
  }
  // Entries in one key, the time included: 4 fits position, rotation and scale, and the cases
  // below change it for the others.
  size_t width = 4;
  std::string shape = "[time, x, y, z]";
  switch (track.Property) {
    case TrackProperty::Active:
      width = 2;
      shape = "[time, true/false]";
      break;
    case TrackProperty::Float:
      width = 2;
      shape = "[time, value]";
      break;
    case TrackProperty::Color:
      width = 5;
      shape = "[time, r, g, b, a]";
      break;
    default:
      break;
  }
  const JsonTree::Array* keys = r.Array(v, "keys", at, true);
  if (keys == nullptr) return;
  if (keys->empty()) r.Fail(JsonTree::Join(at, "keys"), "a track needs at least one key");
  for (size_t k = 0; k < keys->size(); ++k) {
    const std::string kp = JsonTree::Join(JsonTree::Join(at, "keys"), k);
    const JsonTree::Array* key = (*keys)[k].AsArray();
    // The order matters: the size is compared before the first entry is touched, and as every
    // width is at least 2 that entry then exists.
    if (key == nullptr || key->size() != width || (*key)[0].Number() == nullptr) {
      r.Fail(kp, "expected " + shape + ", got " + (*keys)[k].Describe());
      continue;
    }
    Keyframe frame;
    frame.Time = static_cast<float>(*(*key)[0].Number());
    bool ok = true;
    if (track.Property == TrackProperty::Active) {
      // Active keys take only true or false, not 1 or 0, and are stored as 1 or 0 in x.
      const bool* b = (*key)[1].Bool();
      ok = b != nullptr;
      if (ok) frame.Value.x = *b ? 1.0f : 0.0f;
    } else {
      // Entry c + 1 goes to component c, since entry 0 is the time. For a colour the width is 5,
      // so c runs from 0 to 3 and entries 1 to 4 become r, g, b and a.
      for (size_t c = 0; c + 1 < width && ok; ++c) {
        const double* d = (*key)[c + 1].Number();
        ok = d != nullptr;
        if (ok) frame.Value[static_cast<int>(c)] = static_cast<float>(*d);
      }
    }
    if (!ok) {
      r.Fail(kp, "expected " + shape);
      continue;
    }
    // AnimationTrack::Evaluate finds its keys by binary search, which needs this order. Equal
    // times are allowed and make the value jump at that moment. The comparison is with the last
    // key accepted, as malformed ones were skipped.
    if (!track.Keys.empty() && frame.Time < track.Keys.back().Time) r.Fail(kp, "keys must come in time order");
    track.Keys.push_back(frame);
  }
  clip.Tracks.push_back(std::move(track));
}

// Needs the controller's parameters already read, because the parameter's type decides which modes
// are valid. A condition that returns early is not added, so a transition that loses its only
// condition this way and has no exit time gets a second error from the caller.
void ReadCondition(Reader& r, const Value& v, const std::string& at, const AnimatorController& controller,
                   AnimatorTransition& transition) {
  if (!r.Object(v, at)) return;
  r.CheckKeys(v, {"parameter", "mode", "threshold"}, at);
  AnimatorCondition c;
  if (!r.String(v, "parameter", at, c.Parameter, true)) return;
  const AnimatorParameter* p = controller.FindParameter(c.Parameter);
  if (p == nullptr) {
    r.Fail(JsonTree::Join(at, "parameter"), "no parameter \"" + c.Parameter + "\" is declared");
    return;
  }
  // Only a trigger may leave the mode out. For other types an absent mode stays empty, matches no
  // name below and is reported.
  std::string mode = p->Type == AnimatorParameterType::Trigger ? "if" : "";
  r.String(v, "mode", at, mode);
  static const std::pair<std::string_view, ConditionMode> kModes[] = {
      {"if", ConditionMode::If},     {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
      {"less", ConditionMode::Less}, {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}};
  auto it = std::find_if(std::begin(kModes), std::end(kModes), [&](const auto& m) { return m.first == mode; });
  if (it == std::end(kModes)) {
    r.Fail(JsonTree::Join(at, "mode"), "expected if, ifNot, greater, less, equals or notEqual, got \"" + mode + "\"");
    return;
  }
  c.Mode = it->second;
  const bool boolish = p->Type == AnimatorParameterType::Bool || p->Type == AnimatorParameterType::Trigger;
  // What each type accepts: a trigger only "if"; a bool "if" and "ifNot"; a float "greater" and
  // "less", with no test for equality; an int those two plus "equals" and "notEqual".
  const bool fits =
      boolish
          ? (c.Mode == ConditionMode::If || (c.Mode == ConditionMode::IfNot && p->Type == AnimatorParameterType::Bool))
      : p->Type == AnimatorParameterType::Float ? (c.Mode == ConditionMode::Greater || c.Mode == ConditionMode::Less)
                                                : (c.Mode != ConditionMode::If && c.Mode != ConditionMode::IfNot);
  if (!fits) r.Fail(JsonTree::Join(at, "mode"), "\"" + mode + "\" does not apply to parameter \"" + c.Parameter + "\"");
  r.Number(v, "threshold", at, c.Threshold);
  transition.Conditions.push_back(std::move(c));
}

}  // namespace

// Returns the clip, or null with at least one error added. Absent keys are no error except
// "tracks", which must be there but may be empty; without "length" or "loop" the clip keeps its
// defaults of one second and looping.
std::shared_ptr<AnimationClip> ReadAnimationClip(std::string_view text, const std::string& file,
                                                 ContentErrors& errors) {
  // The lookup goes by the text, not the file name. A hit skips parsing and the checks, so the
  // registered types, which can differ between runs, are tested again; if one is missing, the full
  // read below reports it by its place in the file.
  if (auto cached = ClipCache::Find(text); cached != nullptr && TargetsRegistered(*cached)) {
    cached->Prepare();
    return cached;
  }
  // The list may already hold errors of other files, so success is judged by growth, not by
  // emptiness.
  const size_t before = errors.size();
  Value root;
  if (!ReadRoot(text, file, errors, root)) return nullptr;
  Reader r{file, errors};
  r.CheckKeys(root, {"name", "length", "loop", "tracks"}, "");
  auto clip = std::make_shared<AnimationClip>();
  std::string name;
  if (r.String(root, "name", "", name)) clip->SetName(name);
  // Tested after the conversion to float, so a number tiny enough to become 0 is refused as well.
  // Looped sampling divides by this length.
  if (r.Number(root, "length", "", clip->Length) && !(clip->Length > 0.0f)) {
    r.Fail("/length", "expected a length above 0");
  }
  r.Bool(root, "loop", "", clip->Loop);
  if (const JsonTree::Array* tracks = r.Array(root, "tracks", "", true)) {
    for (size_t i = 0; i < tracks->size(); ++i) ReadTrack(r, (*tracks)[i], JsonTree::Join("/tracks", i), *clip);
  }
  if (errors.size() != before) return nullptr;
  // Reached only without errors, so a faulty text is parsed and reported anew each time. It comes
  // before Prepare, which is why the path for a cached clip calls Prepare itself.
  ClipCache::Store(text, *clip);
  clip->Prepare();
  return clip;
}

// Returns the controller, or null with errors added. The cache is used to load the clips its
// states name, so reading a controller can read further files.
std::shared_ptr<AnimatorController> ReadAnimatorController(std::string_view text, const std::string& file,
                                                           ContentErrors& errors, AssetCache& cache) {
  const size_t before = errors.size();
  Value root;
  if (!ReadRoot(text, file, errors, root)) return nullptr;
  Reader r{file, errors};
  r.CheckKeys(root, {"name", "parameters", "defaultState", "states", "transitions"}, "");
  auto controller = std::make_shared<AnimatorController>();
  std::string name;
  if (r.String(root, "name", "", name)) controller->SetName(name);

  if (const JsonTree::Array* params = r.Array(root, "parameters", "", false)) {
    for (size_t i = 0; i < params->size(); ++i) {
      const std::string at = JsonTree::Join("/parameters", i);
      const Value& v = (*params)[i];
      if (!r.Object(v, at)) continue;
      r.CheckKeys(v, {"name", "type", "default"}, at);
      AnimatorParameter p;
      std::string type;
      // A parameter without a name or type is dropped, and conditions or states that refer to it
      // are then reported too.
      if (!r.String(v, "name", at, p.Name, true) || !r.String(v, "type", at, type, true)) continue;
      // FindParameter sees only those added so far, so the error lands on the second declaration,
      // not the first.
      if (controller->FindParameter(p.Name) != nullptr) r.Fail(JsonTree::Join(at, "name"), "declared twice");
      if (type == "bool") {
        p.Type = AnimatorParameterType::Bool;
        r.Bool(v, "default", at, p.DefaultBool);
      } else if (type == "float") {
        p.Type = AnimatorParameterType::Float;
        r.Number(v, "default", at, p.DefaultFloat);
      } else if (type == "int") {
        p.Type = AnimatorParameterType::Int;
        float d = 0.0f;
        // Cut toward zero: a default of 2.7 becomes 2.
        if (r.Number(v, "default", at, d)) p.DefaultInt = static_cast<int>(d);
      } else if (type == "trigger") {
        p.Type = AnimatorParameterType::Trigger;
      } else {
        r.Fail(JsonTree::Join(at, "type"), "expected bool, float, int or trigger, got \"" + type + "\"");
      }
      controller->Parameters.push_back(std::move(p));
    }
  }

  if (const JsonTree::Array* states = r.Array(root, "states", "", true)) {
    if (states->empty()) r.Fail("/states", "a controller needs at least one state");
    for (size_t i = 0; i < states->size(); ++i) {
      const std::string at = JsonTree::Join("/states", i);
      const Value& v = (*states)[i];
      if (!r.Object(v, at)) continue;
      r.CheckKeys(v, {"name", "clip", "speed", "speedParameter", "cycleOffsetParameter"}, at);
      AnimatorState s;
      if (!r.String(v, "name", at, s.Name, true)) continue;
      if (controller->FindState(s.Name) != nullptr) r.Fail(JsonTree::Join(at, "name"), "a state of that name exists");
      std::string clip;
      // The clip is optional, but one that is named has to load.
      if (r.String(v, "clip", at, clip)) {
        s.Clip = cache.Load<AnimationClip>(clip);
        if (s.Clip == nullptr) r.Fail(JsonTree::Join(at, "clip"), "could not load the clip \"" + clip + "\"");
      }
      r.Number(v, "speed", at, s.Speed);
      // Both keys follow one rule, so the loop pairs each with the member it fills. The pointers
      // lead into `s`, which is moved into the controller only after the loop. Since the name must
      // belong to a declared float parameter, "parameters" has to be read before this.
      for (auto [key, out] : {std::pair{"speedParameter", &s.SpeedParameter},
                              std::pair{"cycleOffsetParameter", &s.CycleOffsetParameter}}) {
        if (!r.String(v, key, at, *out)) continue;
        const AnimatorParameter* p = controller->FindParameter(*out);
        if (p == nullptr || p->Type != AnimatorParameterType::Float) {
          r.Fail(JsonTree::Join(at, key), "expected the name of a float parameter, got \"" + *out + "\"");
        }
      }
      controller->States.push_back(std::move(s));
    }
  }
  // Checked only when the key is given, and after the states loop, so it may name any state of the
  // file.
  if (r.String(root, "defaultState", "", controller->DefaultState) &&
      controller->FindState(controller->DefaultState) == nullptr) {
    r.Fail("/defaultState", "no state \"" + controller->DefaultState + "\"");
  }

  if (const JsonTree::Array* transitions = r.Array(root, "transitions", "", false)) {
    for (size_t i = 0; i < transitions->size(); ++i) {
      const std::string at = JsonTree::Join("/transitions", i);
      const Value& v = (*transitions)[i];
      if (!r.Object(v, at)) continue;
      r.CheckKeys(v, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"}, at);
      AnimatorTransition t;
      if (!r.String(v, "from", at, t.From, true) || !r.String(v, "to", at, t.To, true)) continue;
      // "any" is stored as an empty source name. The word is taken before states are looked up, so
      // a state called "any" cannot be named as a source. The target gets no such treatment and
      // has to be a real state.
      if (t.From == "any") {
        t.From.clear();
      } else if (controller->FindState(t.From) == nullptr) {
        r.Fail(JsonTree::Join(at, "from"), "no state \"" + t.From + "\" (or \"any\")");
      }
      if (controller->FindState(t.To) == nullptr) r.Fail(JsonTree::Join(at, "to"), "no state \"" + t.To + "\"");
      // Read through a local so that ExitTime is set only when the file gives a number; the check
      // further down depends on telling an absent one apart.
      float exit = 0.0f;
      if (r.Number(v, "exitTime", at, exit)) t.ExitTime = exit;
      // Zero is accepted; only a negative duration is an error.
      if (r.Number(v, "duration", at, t.Duration) && t.Duration < 0.0f) {
        r.Fail(JsonTree::Join(at, "duration"), "expected 0 or more seconds");
      }
      r.Bool(v, "canTransitionToSelf", at, t.CanTransitionToSelf);
      if (const JsonTree::Array* conditions = r.Array(v, "conditions", at, false)) {
        for (size_t c = 0; c < conditions->size(); ++c) {
          // Errors point down to the single condition, as in "/transitions/2/conditions/0".
          ReadCondition(r, (*conditions)[c], JsonTree::Join(JsonTree::Join(at, "conditions"), c), *controller, t);
        }
      }
      // With neither of the two, nothing would say when the transition is to be taken.
      if (t.Conditions.empty() && !t.ExitTime) {
        r.Fail(at, "a transition without conditions needs an exitTime");
      }
      controller->Transitions.push_back(std::move(t));
    }
  }
  return errors.size() == before ? controller : nullptr;
}

// Has to run before anything under "animations/" is loaded, and before a clip with a float or
// colour track on an Animator field is read, since that check asks the type registry.
void RegisterAnimTypes() {
  ComponentTypes().Register<Animator>("Animator");
  RegisterAssetFolder("animations/",
                      [](const ContentRoot& root, const std::string& file, ContentErrors& errors,
                         AssetCache& cache) -> std::shared_ptr<Asset> {
                        std::string why;
                        const auto path = root.Locate(file, &why);
                        if (!path) {
                          errors.push_back({file, "", why});
                          return nullptr;
                        }
                        // Binary mode keeps line endings as they are on disk, so the text, by
                        // which clips are also cached, is the same on every platform.
                        std::ifstream in(*path, std::ios::binary);
                        if (!in) {
                          errors.push_back({file, "", "cannot be read"});
                          return nullptr;
                        }
                        std::ostringstream text;
                        text << in.rdbuf();
                        const std::string body = text.str();
                        // Judged on the bytes actually read and before any parsing; a file of
                        // exactly the cap passes.
                        if (body.size() > ContentLimits::MaxFileBytes) {
                          errors.push_back({file, "", "larger than the content file cap"});
                          return nullptr;
                        }
                        auto ends = [&](std::string_view suffix) {
                          // The size test comes first because the subtraction is unsigned and
                          // would wrap for a name shorter than the suffix.
                          return file.size() >= suffix.size() &&
                                 file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
                        };
                        // The name alone decides the kind, case included; the contents are not
                        // consulted. A controller also gets the cache, as it loads other assets,
                        // while a clip stands by itself.
                        if (ends(".clip.json")) return ReadAnimationClip(body, file, errors);
                        if (ends(".controller.json")) return ReadAnimatorController(body, file, errors, cache);
                        errors.push_back({file, "", "an animation file ends in .clip.json or .controller.json"});
                        return nullptr;
                      });
}

}  // namespace Engine
