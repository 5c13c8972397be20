// A field's value in a form any code can read and write without knowing the
// component type: what the content loader converts JSON into.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Asset.h"
#include "engine/scene/Handles.h"

namespace Engine {

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vec2,
  Vec3,
  Quat,
  Color,
  Enum,
  ObjectRef,
  ComponentRef,
  AssetPath,
  AssetOrComponentRef,  // either of the two above, per value (AssetOrComponentRef.h)
};

std::string_view ToString(FieldKind kind);

struct FieldValue;
using FieldValueList = std::vector<FieldValue>;

// An asset reference: the path, and the asset once it is resolved.
struct AssetValue {
  std::string Path;
  std::shared_ptr<const Asset> Target;
  friend bool operator==(const AssetValue&, const AssetValue&) = default;
};

// Which alternative each kind uses: Bool bool, Int and Enum int (the enum's value),
// Float float, String std::string, Vec2/Vec3/Quat/Color themselves, ObjectRef
// ObjectHandle, ComponentRef AnyComponentHandle, AssetPath AssetValue,
// AssetOrComponentRef AnyComponentHandle or AssetValue; a list field holds a
// FieldValueList of those.
struct FieldValue {
  using Storage = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Quat, Color, ObjectHandle,
                               AnyComponentHandle, AssetValue, FieldValueList>;
  Storage Value;

  FieldValue() = default;
  template <class V>
  requires(!std::is_same_v<std::remove_cvref_t<V>, FieldValue> && std::is_constructible_v<Storage, V>)
      FieldValue(V&& value)
      : Value(std::forward<V>(value)) {}                      // NOLINT: values convert freely
  FieldValue(const char* text) : Value(std::string(text)) {}  // NOLINT

  template <class V>
  const V* As() const {
    return std::get_if<V>(&Value);
  }
  bool IsEmpty() const { return std::holds_alternative<std::monostate>(Value); }
  friend bool operator==(const FieldValue& a, const FieldValue& b) { return a.Value == b.Value; }
};

// What reference walks see: each object or component handle a field holds, which
// they may point elsewhere (instantiation remaps copies this way).
struct ReferenceVisitor {
  std::function<void(ObjectHandle&)> Object;
  std::function<void(AnyComponentHandle&)> Component;
};

}  // namespace Engine
