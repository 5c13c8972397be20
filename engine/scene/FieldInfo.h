// What is known of one declared field: name, kind, default and, for enums and
// references, what it accepts; plus type-safe accessors for objects of type O.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/FieldValue.h"

namespace Engine {

class SceneObject;

struct EnumEntry {
  std::string Name;
  int Value = 0;
};

struct FieldMeta {
  std::string Name;
  FieldKind Kind = FieldKind::Int;
  bool IsList = false;  // a list of Kind
  FieldValue Default;
  std::vector<EnumEntry> EnumNames;  // Enum: the names content may use
  // ComponentRef: the component type named (SceneComponent for any); AssetPath: the
  // asset type; AssetOrComponentRef: SceneComponent (any component, any asset).
  const std::type_info* ReferencedType = nullptr;
  std::function<bool(const SceneComponent&)> AcceptsComponent;         // ComponentRef
  std::function<SceneComponent*(const SceneObject&)> FindComponentOn;  // ComponentRef: first fitting one
  std::function<bool(const Asset&)> AcceptsAsset;                      // AssetPath

  bool HoldsReferences() const {
    return Kind == FieldKind::ObjectRef || Kind == FieldKind::ComponentRef || Kind == FieldKind::AssetOrComponentRef;
  }
  std::optional<int> EnumValueOf(std::string_view name) const {
    for (const EnumEntry& e : EnumNames) {
      if (e.Name == name) return e.Value;
    }
    return std::nullopt;
  }
  const std::string* EnumNameOf(int value) const {
    for (const EnumEntry& e : EnumNames) {
      if (e.Value == value) return &e.Name;
    }
    return nullptr;
  }
};

// A field of objects of type O. Set leaves the field alone and returns false when
// the value is of the wrong kind (or names a component or asset of the wrong type).
template <class O>
struct FieldInfo : FieldMeta {
  std::function<FieldValue(const O&)> Get;
  std::function<bool(O&, const FieldValue&)> Set;
  std::function<void(const O&, O&)> Copy;
  std::function<void(O&, const ReferenceVisitor&)> VisitReferences;  // empty when it holds no references
};

}  // namespace Engine
