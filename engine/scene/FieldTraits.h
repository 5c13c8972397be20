// How each supported member type converts to and from a FieldValue, and how
// accessors declared on one type are used through another. Internal to Fields.h.
#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/scene/AssetOrComponentRef.h"
#include "engine/scene/FieldInfo.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace Detail {

// Types without a specialization land here and answer false instead of failing to compile, which
// lets the vector specialization below test its element type.
template <class M>
struct FieldTraits {
  static constexpr bool Supported = false;
};

// For members whose own type is one of FieldValue's alternatives. Specializations inherit these
// functions and hide the ones they need to change.
template <class M, FieldKind K>
struct PlainTraits {
  static constexpr bool Supported = true;
  static constexpr bool IsList = false;
  static constexpr FieldKind Kind = K;
  static FieldValue Encode(const M& value) { return FieldValue(value); }
  static bool Decode(const FieldValue& value, M& out) {
    const M* v = value.As<M>();
    // As matches the exact alternative, so a mismatch returns before out is touched.
    if (v == nullptr) return false;
    out = *v;
    return true;
  }
  static void Describe(FieldMeta&) {}
  static void Visit(M&, const ReferenceVisitor&) {}
};

template <>
struct FieldTraits<bool> : PlainTraits<bool, FieldKind::Bool> {};
template <>
struct FieldTraits<int> : PlainTraits<int, FieldKind::Int> {};
template <>
struct FieldTraits<float> : PlainTraits<float, FieldKind::Float> {
  // A whole number may arrive as an int, so 2 is taken as 2.0f; the reverse does not hold, and an
  // int field refuses 2.5. Large ints round to the nearest float: 16777217 becomes 16777216.
  static bool Decode(const FieldValue& value, float& out) {
    if (const int* i = value.As<int>()) {
      out = static_cast<float>(*i);
      return true;
    }
    return PlainTraits::Decode(value, out);
  }
};
template <>
struct FieldTraits<std::string> : PlainTraits<std::string, FieldKind::String> {};
template <>
struct FieldTraits<Vec2> : PlainTraits<Vec2, FieldKind::Vec2> {};
template <>
struct FieldTraits<Vec3> : PlainTraits<Vec3, FieldKind::Vec3> {};
template <>
struct FieldTraits<Quat> : PlainTraits<Quat, FieldKind::Quat> {};
template <>
struct FieldTraits<Color> : PlainTraits<Color, FieldKind::Color> {};

template <>
struct FieldTraits<ObjectHandle> : PlainTraits<ObjectHandle, FieldKind::ObjectRef> {
  static void Visit(ObjectHandle& handle, const ReferenceVisitor& visitor) {
    // A walk may set just one of the two callbacks, and calling an empty std::function would
    // throw.
    if (visitor.Object) visitor.Object(handle);
  }
};

// The part shared by typed and untyped component handles. Encode and Decode are left to the
// specializations, since the handle types are stored differently.
template <class U>
struct ComponentTraits {
  static constexpr bool Supported = true;
  static constexpr bool IsList = false;
  static constexpr FieldKind Kind = FieldKind::ComponentRef;
  static void Describe(FieldMeta& meta) {
    meta.ReferencedType = &typeid(U);
    meta.AcceptsComponent = [](const SceneComponent& c) {
      if constexpr (std::is_same_v<U, SceneComponent>) {
        return true;
      } else {
        return dynamic_cast<const U*>(&c) != nullptr;
      }
    };
    meta.FindComponentOn = [](const SceneObject& o) -> SceneComponent* { return o.GetComponent<U>(); };
  }
  // The handle is passed by reference, so a visitor's change lands in the field itself. Nothing
  // here checks the new target against U; the visitor has to keep the type right.
  static void Visit(AnyComponentHandle& handle, const ReferenceVisitor& visitor) {
    if (visitor.Component) visitor.Component(handle);
  }
};

template <>
struct FieldTraits<AnyComponentHandle> : ComponentTraits<SceneComponent> {
  static FieldValue Encode(const AnyComponentHandle& value) { return FieldValue(value); }
  static bool Decode(const FieldValue& value, AnyComponentHandle& out) {
    const AnyComponentHandle* v = value.As<AnyComponentHandle>();
    if (v == nullptr) return false;
    out = *v;
    return true;
  }
};

template <class U>
struct FieldTraits<ComponentHandle<U>> : ComponentTraits<U> {
  // The value carries an untyped handle, so U is lost here and Decode has to test the target
  // again.
  static FieldValue Encode(const ComponentHandle<U>& value) { return FieldValue(AnyComponentHandle(value)); }
  static bool Decode(const FieldValue& value, ComponentHandle<U>& out) {
    const AnyComponentHandle* v = value.As<AnyComponentHandle>();
    if (v == nullptr) return false;
    // A dead handle is kept as it is: it reads as null whatever type it had.
    if (SceneComponent* target = v->Get(); target != nullptr && dynamic_cast<U*>(target) == nullptr) return false;
    out.Id = v->Id;
    out.Generation = v->Generation;
    return true;
  }
};

template <class U>
struct FieldTraits<AssetRef<U>> {
  static constexpr bool Supported = true;
  static constexpr bool IsList = false;
  static constexpr FieldKind Kind = FieldKind::AssetPath;
  static FieldValue Encode(const AssetRef<U>& value) { return FieldValue(AssetValue{value.Path, value.Target}); }
  // A value with a path but no target is accepted and leaves the reference unresolved. A target of
  // another type is refused.
  static bool Decode(const FieldValue& value, AssetRef<U>& out) {
    const AssetValue* v = value.As<AssetValue>();
    if (v == nullptr) return false;
    std::shared_ptr<const U> typed;
    if (v->Target != nullptr) {
      typed = std::dynamic_pointer_cast<const U>(v->Target);
      if (typed == nullptr) return false;
    }
    // Written only after the type check has passed, so a refused value leaves the old path and
    // target together.
    out.Path = v->Path;
    out.Target = std::move(typed);
    return true;
  }
  static void Describe(FieldMeta& meta) {
    meta.ReferencedType = &typeid(U);
    meta.AcceptsAsset = [](const Asset& a) { return dynamic_cast<const U*>(&a) != nullptr; };
  }
  // ReferenceVisitor has no callback for assets, so there is nothing to report.
  static void Visit(AssetRef<U>&, const ReferenceVisitor&) {}
};

// One value is a component handle or an asset, whichever the entry names.
template <>
struct FieldTraits<AssetOrComponentRef> {
  static constexpr bool Supported = true;
  static constexpr bool IsList = false;
  static constexpr FieldKind Kind = FieldKind::AssetOrComponentRef;
  static FieldValue Encode(const AssetOrComponentRef& value) {
    // The component side wins when its handle is not null. An entry with neither side set is
    // encoded as an AssetValue with an empty path and no target, which decodes back to the same
    // empty entry.
    if (!value.Component.IsNull()) return FieldValue(value.Component);
    return FieldValue(AssetValue{value.Path, value.AssetTarget});
  }
  static bool Decode(const FieldValue& value, AssetOrComponentRef& out) {
    if (const AnyComponentHandle* c = value.As<AnyComponentHandle>()) {
      // Starting from a fresh value clears the asset side, so an entry that switches from an asset
      // to a component does not keep its old path.
      out = AssetOrComponentRef();
      out.Component = *c;
      return true;
    }
    if (const AssetValue* a = value.As<AssetValue>()) {
      out = AssetOrComponentRef();
      out.Path = a->Path;
      out.AssetTarget = a->Target;
      return true;
    }
    return false;
  }
  // AcceptsAsset is not set here, unlike for AssetRef, so code that goes by this description must
  // test it before calling it.
  static void Describe(FieldMeta& meta) {
    meta.ReferencedType = &typeid(SceneComponent);
    meta.AcceptsComponent = [](const SceneComponent&) { return true; };
    meta.FindComponentOn = [](const SceneObject& o) -> SceneComponent* { return o.GetComponent<SceneComponent>(); };
  }
  static void Visit(AssetOrComponentRef& value, const ReferenceVisitor& visitor) {
    if (visitor.Component && !value.Component.IsNull()) visitor.Component(value.Component);
  }
};

// Lists of supported single values. A list type as the element is ruled out, so
// std::vector<std::vector<int>> stays unsupported.
template <class E>
requires(FieldTraits<E>::Supported && !FieldTraits<E>::IsList) struct FieldTraits<std::vector<E>> {
  using Element = FieldTraits<E>;
  static constexpr bool Supported = true;
  static constexpr bool IsList = true;
  // The kind is that of one element; IsList is what tells a list of ints from an int.
  static constexpr FieldKind Kind = Element::Kind;
  static FieldValue Encode(const std::vector<E>& value) {
    FieldValueList list;
    list.reserve(value.size());
    for (const E& e : value) list.push_back(Element::Encode(e));
    return FieldValue(std::move(list));
  }
  static bool Decode(const FieldValue& value, std::vector<E>& out) {
    const FieldValueList* list = value.As<FieldValueList>();
    if (list == nullptr) return false;
    // Decoding goes into a separate vector so that it is all or nothing: for a std::vector<int>,
    // the values 1 and "x" fail at the second item and leave out as it was. An empty list succeeds
    // and empties the field.
    std::vector<E> decoded;
    decoded.reserve(list->size());
    for (const FieldValue& item : *list) {
      E element{};
      if (!Element::Decode(item, element)) return false;
      decoded.push_back(std::move(element));
    }
    out = std::move(decoded);
    return true;
  }
  static void Describe(FieldMeta& meta) { Element::Describe(meta); }
  static void Visit(std::vector<E>& value, const ReferenceVisitor& visitor) {
    // For other kinds the loop is not even compiled. That also matters for std::vector<bool>,
    // whose packed elements cannot bind to a bool reference.
    if constexpr (Kind == FieldKind::ObjectRef || Kind == FieldKind::ComponentRef ||
                  Kind == FieldKind::AssetOrComponentRef) {
      for (E& e : value) Element::Visit(e, visitor);
    }
  }
};

// The type-checked cast a field accessor makes from the registry's base type.
template <class T, class Base>
const T& Downcast(const Base& object) {
  // The static_cast below checks nothing at run time, so this assertion is what catches an
  // accessor used on the wrong object.
  RM_ASSERT(dynamic_cast<const T*>(&object) != nullptr, "a field used on an object of another type");
  return static_cast<const T&>(object);
}
template <class T, class Base>
T& Downcast(Base& object) {
  RM_ASSERT(dynamic_cast<T*>(&object) != nullptr, "a field used on an object of another type");
  return static_cast<T&>(object);
}

// Views of an object as the type a field was declared on: a base type's fields on
// a derived type, or a registered type's fields from the registry's base type.
template <class From, class To>
const From& AsDeclared(const To& object) {
  // When To is From or derives from it, the conversion is settled at compile time and costs no
  // check. Otherwise To is the more general type and the object is cast down to From.
  if constexpr (std::is_base_of_v<From, To>) {
    return object;
  } else {
    return Downcast<From>(object);
  }
}
template <class From, class To>
From& AsDeclared(To& object) {
  if constexpr (std::is_base_of_v<From, To>) {
    return object;
  } else {
    return Downcast<From>(object);
  }
}

// Makes a field declared on From usable through To by wrapping each accessor in one that converts
// the object first. The field is taken by value because its parts are moved out.
template <class To, class From>
FieldInfo<To> Rebase(FieldInfo<From> field) {
  FieldInfo<To> out;
  // Moves just the FieldMeta part; the accessors belong to FieldInfo and are still intact for the
  // moves that follow.
  static_cast<FieldMeta&>(out) = std::move(static_cast<FieldMeta&>(field));
  out.Get = [get = std::move(field.Get)](const To& o) { return get(AsDeclared<From>(o)); };
  out.Set = [set = std::move(field.Set)](To& o, const FieldValue& v) { return set(AsDeclared<From>(o), v); };
  out.Copy = [copy = std::move(field.Copy)](const To& from, To& to) {
    // Both objects are converted, so source and destination must each be a From.
    copy(AsDeclared<From>(from), AsDeclared<From>(to));
  };
  // An empty visitor marks a field without references. Wrapping it regardless would give a
  // non-empty function that looks callable and throws when called.
  if (field.VisitReferences) {
    out.VisitReferences = [visit = std::move(field.VisitReferences)](To& o, const ReferenceVisitor& v) {
      visit(AsDeclared<From>(o), v);
    };
  }
  return out;
}

}  // namespace Detail

}  // namespace Engine
