// Declared fields: a type lists its fields once, with member pointers, and gets
// generic read and write, copying, defaults (taken from a freshly made instance)
// and walks over its references. Declaration:
//
//   static void Describe(FieldList<DestroyInTime>& f) {
//     f.Field("LifeTime", &DestroyInTime::LifeTime);
//     f.Enum("Mode", &DestroyInTime::Mode, {{"Once", Mode::Once}, {"Loop", Mode::Loop}});
//   }
//
// A type derived from a described type declares its own Describe and starts it
// with f.Include<Base>().
#pragma once

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/scene/FieldTraits.h"

namespace Engine {

// The prototype is held by reference and must outlive the list. The lambdas stored below capture
// member pointers and label tables, not the prototype or the list, so they keep working on other
// objects once both are gone.
template <class T>
class FieldList {
 public:
  // `prototype` is a freshly made instance: the defaults are its values.
  explicit FieldList(const T& prototype) : _prototype(prototype) {}

  // C is deduced apart from T because a pointer to an inherited member has the type of the class
  // that declares it; the constraint still demands that this class is T or a base of it.
  template <class M, class C>
  requires std::is_base_of_v<C, T> FieldList& Field(std::string name, M C::*member) {
    static_assert(!std::is_enum_v<M>, "declare enum fields with Enum(name, member, names)");
    using Traits = Detail::FieldTraits<M>;
    static_assert(Traits::Supported, "this member type is not a field kind");
    FieldInfo<T> f;
    f.Name = std::move(name);
    f.Kind = Traits::Kind;
    f.IsList = Traits::IsList;
    Traits::Describe(f);
    f.Default = Traits::Encode(_prototype.*member);
    f.Get = [member](const T& o) { return Traits::Encode(o.*member); };
    f.Set = [member](T& o, const FieldValue& v) { return Traits::Decode(v, o.*member); };
    f.Copy = [member](const T& from, T& to) { to.*member = from.*member; };
    if (f.HoldsReferences()) {
      f.VisitReferences = [member](T& o, const ReferenceVisitor& v) { Traits::Visit(o.*member, v); };
    }
    return Add(std::move(f));
  }

  // Enum values travel as plain int. Get encodes whatever the member holds, while Set takes only
  // values listed in `names`, so a value without a label can be read but not written back.
  template <class E, class C>
  requires(std::is_enum_v<E>&& std::is_base_of_v<C, T>) FieldList& Enum(
      std::string name, E C::*member, std::initializer_list<std::pair<std::string_view, E>> names) {
    FieldInfo<T> f = EnumField(std::move(name), names, false);
    f.Default = FieldValue(static_cast<int>(_prototype.*member));
    f.Get = [member](const T& o) { return FieldValue(static_cast<int>(o.*member)); };
    // The label table is copied into the lambda because `f` is moved away below. A refused value
    // leaves the member as it was.
    f.Set = [member, names = f.EnumNames](T& o, const FieldValue& v) {
      const std::optional<E> e = DecodeEnum<E>(names, v);
      if (e) o.*member = *e;
      return e.has_value();
    };
    f.Copy = [member](const T& from, T& to) { to.*member = from.*member; };
    return Add(std::move(f));
  }

  // Chosen for vector members: there the overload above would deduce E as the vector itself, which
  // its enum constraint rejects.
  template <class E, class C>
  requires(std::is_enum_v<E>&& std::is_base_of_v<C, T>) FieldList& Enum(
      std::string name, std::vector<E> C::*member, std::initializer_list<std::pair<std::string_view, E>> names) {
    FieldInfo<T> f = EnumField(std::move(name), names, true);
    auto encode = [member](const T& o) {
      FieldValueList list;
      for (E e : o.*member) list.emplace_back(static_cast<int>(e));
      return FieldValue(std::move(list));
    };
    f.Default = encode(_prototype);
    f.Get = encode;
    f.Set = [member, names = f.EnumNames](T& o, const FieldValue& v) {
      const FieldValueList* list = v.As<FieldValueList>();
      if (list == nullptr) return false;
      // Items are decoded aside first, so one bad item leaves the whole member untouched: with
      // labels for 0 and 1, the list 0, 7 fails at 7 and nothing is assigned. An empty list is
      // valid and clears the member.
      std::vector<E> decoded;
      for (const FieldValue& item : *list) {
        const std::optional<E> e = DecodeEnum<E>(names, item);
        if (!e) return false;
        decoded.push_back(*e);
      }
      o.*member = std::move(decoded);
      return true;
    };
    f.Copy = [member](const T& from, T& to) { to.*member = from.*member; };
    return Add(std::move(f));
  }

  // The fields `B::Describe` declares, for this derived type.
  template <class B>
  requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) FieldList& Include() {
    // The base list reads its defaults from the same T instance, so a value that T's constructor
    // gives an inherited member becomes that field's default here. Base names go through Add too,
    // so a derived field cannot reuse one.
    FieldList<B> base(static_cast<const B&>(_prototype));
    B::Describe(base);
    for (FieldInfo<B>& f : base.Take()) Add(Detail::Rebase<T>(std::move(f)));
    return *this;
  }

  const std::vector<FieldInfo<T>>& Fields() const { return _fields; }
  std::vector<FieldInfo<T>> Take() { return std::move(_fields); }

 private:
  template <class E>
  static FieldInfo<T> EnumField(std::string name, std::initializer_list<std::pair<std::string_view, E>> names,
                                bool isList) {
    FieldInfo<T> f;
    f.Name = std::move(name);
    f.Kind = FieldKind::Enum;
    f.IsList = isList;
    for (const auto& [label, value] : names) f.EnumNames.push_back({std::string(label), static_cast<int>(value)});
    return f;
  }
  // The value has to be an int that appears in the table; another kind of value or an unlisted
  // number gives nullopt, so an unknown number is not cast to E.
  template <class E>
  static std::optional<E> DecodeEnum(const std::vector<EnumEntry>& names, const FieldValue& v) {
    const int* i = v.As<int>();
    if (i == nullptr) return std::nullopt;
    const bool known = std::any_of(names.begin(), names.end(), [&](const EnumEntry& e) { return e.Value == *i; });
    return known ? std::optional<E>(static_cast<E>(*i)) : std::nullopt;
  }
  FieldList& Add(FieldInfo<T> field) {
    const bool taken = std::any_of(_fields.begin(), _fields.end(), [&](const auto& f) { return f.Name == field.Name; });
    RM_ASSERT(!taken, "a field name is declared twice");
    _fields.push_back(std::move(field));
    return *this;
  }

  const T& _prototype;
  std::vector<FieldInfo<T>> _fields;
};

}  // namespace Engine
