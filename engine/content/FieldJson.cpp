/*
 * Converts single field values between JSON and the engine's typed form, driven by the field's
 * metadata. ReadField handles the list or single shape and passes each element to ReadElement,
 * which checks it by kind and either returns a value or adds an error at that element's pointer.
 * References take a second route: they are appended to a separate vector as text to be resolved
 * later, and the value returned for them is an empty placeholder. ToJson goes the other way,
 * choosing the form by the type the value holds.
 */
#include "engine/content/FieldJson.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/content/ContentLimits.h"
#include "engine/content/Prefab.h"
#include "engine/scene/Demangle.h"

namespace Engine::ContentJson {

namespace {

// The context is const, but Errors points to a list owned elsewhere, so errors can still be added
// through it; the pointer must be set before any read.
void Fail(const FieldContext& context, const std::string& pointer, std::string message) {
  context.Errors->push_back({context.File, pointer, std::move(message)});
}

// Needs exactly `count` numbers. The size is checked before anything is written, so a wrong length
// leaves `out` untouched, while a bad element further on leaves the earlier ones already stored.
bool ReadNumbers(const Json& value, size_t count, float* out) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    if (!ContentLimits::ToFloat(value[i].get<double>(), out[i])) return false;
  }
  return true;
}

// The shortest decimal that reads back as the same float, so 0.1f lists as 0.1.
double Shortest(float value) {
  // Widening 0.1f directly would give about 0.100000001. Printing the float gives "0.1", and
  // parsing that as a double gives the double nearest to 0.1, which the JSON writer prints
  // briefly.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double out = value;
  std::from_chars(text, end, out);
  return out;
}

Json Numbers(std::initializer_list<float> values) {
  Json out = Json::array();
  for (float v : values) out.push_back(Shortest(v));
  return out;
}

std::string EnumChoices(const FieldMeta& meta) {
  std::string out;
  for (const EnumEntry& e : meta.EnumNames) out += (out.empty() ? "" : ", ") + Quote(e.Name);
  return out;
}

std::string Expected(const FieldMeta& meta) {
  switch (meta.Kind) {
    case FieldKind::Bool:
      return "true or false";
    case FieldKind::Int:
      return "an integer";
    case FieldKind::Float:
      return "a number";
    case FieldKind::String:
      return "a string";
    case FieldKind::Vec2:
      return "2 numbers [x, y]";
    case FieldKind::Vec3:
      return "3 numbers [x, y, z]";
    case FieldKind::Quat:
      return "a rotation: 3 numbers [x, y, z] in Euler degrees or 4 [x, y, z, w] as a quaternion";
    case FieldKind::Color:
      return "a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\"";
    case FieldKind::Enum:
      return "one of " + EnumChoices(meta);
    case FieldKind::ObjectRef:
      return "an object reference \"#id\" (or \"#id/Child/Path\") or null";
    case FieldKind::ComponentRef:
      return "a component reference \"#id/" +
             std::string(meta.ReferencedType == &typeid(SceneComponent) ? "TypeName" : ReferencedComponentName(meta)) +
             "\" (or \"#id/Child/Path/...\") or null";
    case FieldKind::AssetPath:
      return "an asset path (\"settings/race.json\") or null";
    case FieldKind::AssetOrComponentRef:
      return "an asset path (\"settings/race.json\"), a component reference \"#id/TypeName\" or null";
  }
  return "?";
}

// Only the form is checked here: "#" and non-empty parts between the slashes.
bool WellFormedReference(const std::string& text) {
  // "#" alone fails on length. "#a//b" and "#a/" fail in the loop, where a part starts and ends at
  // the same place; "#a/b" passes when its last part meets the end of the text.
  if (text.size() < 2 || text[0] != '#') return false;
  size_t start = 1;
  while (true) {
    const size_t slash = text.find('/', start);
    const size_t end = slash == std::string::npos ? text.size() : slash;
    if (end == start) return false;
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

// Reads one value, ignoring meta.IsList. Nullopt means an error has been added, here or by
// LoadAsset. A reference kind that succeeds appends one entry to `references` and returns an empty
// FieldValue, so callers must take the result from there.
std::optional<FieldValue> ReadElement(const FieldMeta& meta, const Json& value, const std::string& pointer,
                                      const FieldContext& context, std::vector<ContentReference>& references) {
  auto wrong = [&]() -> std::optional<FieldValue> {
    Fail(context, pointer, "expected " + Expected(meta) + ", got " + Describe(value));
    return std::nullopt;
  };
  switch (meta.Kind) {
    case FieldKind::Bool:
      if (!value.is_boolean()) return wrong();
      return FieldValue(value.get<bool>());
    case FieldKind::Int: {
      if (!value.is_number()) return wrong();
      const double d = value.get<double>();
      // 3.0 is an integer too; 3.5 is not.
      if (value.is_number_float() && std::floor(d) != d) return wrong();
      // Checked on the double before any narrowing, since casting an out-of-range double to int is
      // undefined. It also stops huge unsigned integers before they are read as int64_t below; an
      // int is held exactly by a double, so both end values pass.
      if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
        Fail(context, pointer, "expected an integer from -2147483648 to 2147483647, got " + Describe(value));
        return std::nullopt;
      }
      return FieldValue(value.is_number_float() ? static_cast<int>(d) : static_cast<int>(value.get<int64_t>()));
    }
    case FieldKind::Float: {
      float f = 0;
      if (!value.is_number()) return wrong();
      if (!ContentLimits::ToFloat(value.get<double>(), f)) {
        Fail(context, pointer, "expected a number within float range, got " + Describe(value));
        return std::nullopt;
      }
      return FieldValue(f);
    }
    case FieldKind::String:
      if (!value.is_string()) return wrong();
      return FieldValue(value.get<std::string>());
    case FieldKind::Vec2: {
      float v[2];
      if (!ReadNumbers(value, 2, v)) return wrong();
      return FieldValue(Vec2(v[0], v[1]));
    }
    case FieldKind::Vec3: {
      float v[3];
      if (!ReadNumbers(value, 3, v)) return wrong();
      return FieldValue(Vec3(v[0], v[1], v[2]));
    }
    case FieldKind::Quat: {
      float v[4];
      // The length picks the form: three numbers are Euler degrees. A four-number array fails this
      // call on size alone, before `v` is written, and is read by the next one.
      if (ReadNumbers(value, 3, v)) return FieldValue(Math::Euler(v[0], v[1], v[2]));
      if (!ReadNumbers(value, 4, v)) return wrong();
      // Files put w last, but the constructor takes it first, so [0, 0, 0, 1] in a file is the
      // identity rotation.
      const Quat q(v[3], v[0], v[1], v[2]);
      // A length this close to zero gives no usable direction to normalize. Other lengths are
      // accepted and scaled to 1, so [0, 0, 0, 2] also reads as the identity.
      if (glm::length(q) < 1e-6f) {
        Fail(context, pointer, "expected a quaternion of non-zero length, got [0, 0, 0, 0]");
        return std::nullopt;
      }
      return FieldValue(glm::normalize(q));
    }
    case FieldKind::Color: {
      // Alpha starts at 1 and a three-number colour writes only the first three slots, so it comes
      // out opaque.
      float v[4] = {0, 0, 0, 1};
      Color c;
      // A string that is not a valid hex colour falls through to ReadNumbers, which refuses
      // anything but an array, and so ends in the usual error.
      if (value.is_string() && Color::FromHex(value.get_ref<const std::string&>(), c)) return FieldValue(c);
      if (!ReadNumbers(value, 3, v) && !ReadNumbers(value, 4, v)) return wrong();
      return FieldValue(Color(v[0], v[1], v[2], v[3]));
    }
    case FieldKind::Enum: {
      if (!value.is_string()) return wrong();
      // The name is looked up in the field's own table and stored as its int value, which ToJson
      // turns back into a name.
      const std::optional<int> e = meta.EnumValueOf(value.get_ref<const std::string&>());
      if (!e) return wrong();
      return FieldValue(*e);
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
      // Tested before the value itself, so in a settings asset even null is refused for these
      // kinds.
      if (!context.AllowReferences) {
        Fail(context, pointer, "a settings asset cannot refer to scene objects or components");
        return std::nullopt;
      }
      if (!value.is_null() && !(value.is_string() && WellFormedReference(value.get_ref<const std::string&>()))) {
        return wrong();
      }
      ContentReference r;
      // Empty text can only mean null here, because the form check above requires at least "#" and
      // one more character.
      r.Text = value.is_null() ? "" : value.get<std::string>();
      r.Scope = context.Scope;
      r.File = context.File;
      r.Pointer = pointer;
      references.push_back(std::move(r));
      return FieldValue();
    }
    case FieldKind::AssetPath: {
      if (value.is_null()) return FieldValue(AssetValue{});
      if (!value.is_string() || value.get_ref<const std::string&>().empty()) return wrong();
      const std::string path = value.get<std::string>();
      std::shared_ptr<const Asset> asset = context.LoadAsset(path, pointer);
      // No message is added here: LoadAsset has already reported why it returned null.
      if (asset == nullptr) return std::nullopt;
      // The type check is optional; a field without AcceptsAsset takes whatever asset was loaded.
      if (meta.AcceptsAsset && !meta.AcceptsAsset(*asset)) {
        Fail(context, pointer,
             "expected a " + AssetTypeName(*meta.ReferencedType) + " asset, but " + Quote(path) + " is a " +
                 AssetTypeName(typeid(*asset)));
        return std::nullopt;
      }
      return FieldValue(AssetValue{path, std::move(asset)});
    }
    case FieldKind::AssetOrComponentRef: {
      const bool names = value.is_string() && !value.get_ref<const std::string&>().empty();
      if (!value.is_null() && !names) return wrong();
      // The leading "#" alone separates the two: "#holder/Target" is a component reference,
      // "settings/race.json" an asset path.
      const bool isComponent = names && value.get_ref<const std::string&>()[0] == '#';
      if (isComponent && !context.AllowReferences) {
        Fail(context, pointer, "a settings asset cannot refer to scene objects or components");
        return std::nullopt;
      }
      if (isComponent && !WellFormedReference(value.get_ref<const std::string&>())) return wrong();
      // Stays an empty asset value for null and for a component reference; only a real path
      // replaces it.
      FieldValue asset{AssetValue{}};
      if (names && !isComponent) {
        const std::string path = value.get<std::string>();
        std::shared_ptr<const Asset> loaded = context.LoadAsset(path, pointer);
        if (loaded == nullptr) return std::nullopt;
        asset = FieldValue(AssetValue{path, std::move(loaded)});
      }
      // Settings assets hold no references, so their values are read in place.
      if (!context.AllowReferences) return asset;
      ContentReference r;
      r.Text = isComponent ? value.get<std::string>() : "";
      r.Scope = context.Scope;
      r.File = context.File;
      r.Pointer = pointer;
      r.AssetOrComponent = true;
      // The dereference relies on `asset` holding an AssetValue on every path to this point, even
      // when the entry is null or names a component.
      r.Asset = *asset.As<AssetValue>();
      references.push_back(std::move(r));
      return FieldValue();
    }
  }
  // Reached only when meta.Kind matches none of the cases above.
  return wrong();
}

}  // namespace

std::string ReferencedComponentName(const FieldMeta& meta) {
  // The null test must come first, as the comparison dereferences the pointer.
  if (meta.ReferencedType == nullptr || *meta.ReferencedType == typeid(SceneComponent)) return "component";
  if (const auto* d = ComponentTypes().Find(std::type_index(*meta.ReferencedType))) return d->Name;
  return ReadableTypeName(*meta.ReferencedType);
}

std::string AssetTypeName(const std::type_info& type) {
  if (type == typeid(Prefab)) return "Prefab";
  if (const auto* d = SettingsTypes().Find(std::type_index(type))) return d->Name;
  return ReadableTypeName(type);
}

// On failure `out` is left as it was, but `references` may already hold entries from list elements
// that were read before or after the bad one, so use both only when this returns true.
bool ReadField(const FieldMeta& meta, const Json& value, const std::string& pointer, const FieldContext& context,
               FieldValue& out, std::vector<ContentReference>& references) {
  if (!meta.IsList) {
    std::optional<FieldValue> v = ReadElement(meta, value, pointer, context, references);
    if (!v) return false;
    out = std::move(*v);
    return true;
  }
  if (!value.is_array()) {
    Fail(context, pointer, "expected an array, each element " + Expected(meta) + ", got " + Describe(value));
    return false;
  }
  FieldValueList list;
  bool ok = true;
  // Goes on after a bad element so that one read reports every faulty entry, each at its own
  // index; the list is then rejected as a whole.
  for (size_t i = 0; i < value.size(); ++i) {
    std::optional<FieldValue> v = ReadElement(meta, value[i], Join(pointer, i), context, references);
    if (!v) {
      ok = false;
      continue;
    }
    list.push_back(std::move(*v));
  }
  if (!ok) return false;
  // Elements of these kinds gave only placeholders, so the list is dropped: ["#a", null] leaves
  // two entries in `references` and an empty `out`. With references disallowed, asset-or-component
  // elements are real asset values and the list is kept.
  const bool isReference = meta.Kind == FieldKind::ObjectRef || meta.Kind == FieldKind::ComponentRef ||
                           (meta.Kind == FieldKind::AssetOrComponentRef && context.AllowReferences);
  out = isReference ? FieldValue() : FieldValue(std::move(list));
  return true;
}

// Chooses by the type held in `value`, not by meta.Kind, which matters only for telling an enum
// from a plain integer.
Json ToJson(const FieldMeta& meta, const FieldValue& value) {
  if (const auto* list = value.As<FieldValueList>()) {
    // Each element is written with a copy of the metadata marked as a single value, keeping the
    // kind and enum names.
    FieldMeta element = meta;
    element.IsList = false;
    Json out = Json::array();
    for (const FieldValue& v : *list) out.push_back(ToJson(element, v));
    return out;
  }
  if (const auto* v = value.As<bool>()) return *v;
  if (const auto* v = value.As<int>()) {
    if (meta.Kind == FieldKind::Enum) {
      // A value with no name in the table falls through and is written as its number.
      if (const std::string* name = meta.EnumNameOf(*v)) return *name;
    }
    return *v;
  }
  if (const auto* v = value.As<float>()) return Shortest(*v);
  if (const auto* v = value.As<std::string>()) return *v;
  if (const auto* v = value.As<Vec2>()) return Numbers({v->x, v->y});
  if (const auto* v = value.As<Vec3>()) return Numbers({v->x, v->y, v->z});
  if (const auto* v = value.As<Quat>()) {
    Vec3 e = Math::EulerAngles(*v);
    // Listing reads better without 359.99998 for what was written as 0.
    for (int i = 0; i < 3; ++i) {
      // 359.99998 rounds to 360 and wraps to 0 on the next line. A tiny negative such as -0.00001
      // rounds to -0, which adding positive zero turns into 0.
      e[i] = std::round(e[i] * 1000.0f) / 1000.0f;
      if (e[i] >= 360.0f) e[i] -= 360.0f;
      e[i] += 0.0f;  // no "-0.0"
    }
    return Numbers({e.x, e.y, e.z});
  }
  if (const auto* v = value.As<Color>()) return Numbers({v->r, v->g, v->b, v->a});
  // An empty path is written as null, which ReadElement reads back as an empty asset value.
  if (const auto* v = value.As<AssetValue>()) return v->Path.empty() ? Json() : Json(v->Path);
  return Json();  // references, which always start as null
}

}  // namespace Engine::ContentJson
