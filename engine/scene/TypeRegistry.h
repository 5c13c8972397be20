// The registry of component types (and, with the same machinery, settings types):
// each type registers once under a name with its factory and declared fields, so
// content can create it by name, list and set its fields, and copies and reference
// remapping can work without knowing the type.
//
// Registration is explicit (each layer has a function that registers its types),
// since registrars hidden in static libraries would be dropped by the linker.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SettingsAsset.h"

namespace Engine {

template <class Base>
struct TypeDescriptor {
  std::string Name;
  std::type_index Type = typeid(void);
  std::function<std::unique_ptr<Base>()> Create;
  std::vector<FieldInfo<Base>> Fields;  // declaration order

  const FieldInfo<Base>* FindField(std::string_view name) const {
    for (const auto& f : Fields) {
      if (f.Name == name) return &f;
    }
    return nullptr;
  }
  bool HoldsReferences() const {
    for (const auto& f : Fields) {
      if (f.HoldsReferences()) return true;
    }
    return false;
  }
  void CopyFields(const Base& from, Base& to) const {
    for (const auto& f : Fields) f.Copy(from, to);
  }
  void VisitReferences(Base& object, const ReferenceVisitor& visitor) const {
    for (const auto& f : Fields) {
      if (f.VisitReferences) f.VisitReferences(object, visitor);
    }
  }
  // A new instance with the declared fields of `source`.
  std::unique_ptr<Base> Clone(const Base& source) const {
    std::unique_ptr<Base> copy = Create();
    CopyFields(source, *copy);
    return copy;
  }
};

template <class Base>
class TypeRegistry {
 public:
  // Registering the same type again under the same name returns the first entry.
  template <class T>
  const TypeDescriptor<Base>& Register(std::string name) {
    static_assert(std::is_base_of_v<Base, T>, "the type does not derive from the registry's base");
    static_assert(std::is_default_constructible_v<T>, "registered types are made without arguments");
    if (const TypeDescriptor<Base>* existing = Find(typeid(T))) {
      RM_ASSERT(existing->Name == name, "a type registers under one name only");
      return *existing;
    }
    RM_ASSERT(!name.empty() && Find(name) == nullptr, "a type name must be unique and not empty");
    auto d = std::make_unique<TypeDescriptor<Base>>();
    d->Name = std::move(name);
    d->Type = typeid(T);
    d->Create = [] { return std::unique_ptr<Base>(std::make_unique<T>()); };
    const T prototype{};
    FieldList<T> fields(prototype);
    if constexpr (requires(FieldList<T> & f) { T::Describe(f); }) T::Describe(fields);
    for (FieldInfo<T>& f : fields.Take()) d->Fields.push_back(Detail::Rebase<Base>(std::move(f)));
    const TypeDescriptor<Base>& added = *d;
    _byName.emplace(added.Name, &added);
    _byType.emplace(added.Type, &added);
    _types.push_back(std::move(d));
    return added;
  }

  const TypeDescriptor<Base>* Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
  }
  const TypeDescriptor<Base>* Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
  }
  template <class T>
  const TypeDescriptor<Base>* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // The entry of an object's own (most derived) type.
  const TypeDescriptor<Base>* FindFor(const Base& object) const { return Find(std::type_index(typeid(object))); }
  // Null for an unknown name.
  std::unique_ptr<Base> Create(std::string_view name) const {
    const TypeDescriptor<Base>* d = Find(name);
    return d == nullptr ? nullptr : d->Create();
  }
  // In registration order.
  std::vector<const TypeDescriptor<Base>*> Types() const {
    std::vector<const TypeDescriptor<Base>*> out;
    for (const auto& t : _types) out.push_back(t.get());
    return out;
  }

 private:
  std::vector<std::unique_ptr<TypeDescriptor<Base>>> _types;
  std::map<std::string, const TypeDescriptor<Base>*, std::less<>> _byName;
  std::map<std::type_index, const TypeDescriptor<Base>*> _byType;
};

using ComponentRegistry = TypeRegistry<SceneComponent>;
using SettingsRegistry = TypeRegistry<SettingsAsset>;

// The program's registries.
ComponentRegistry& ComponentTypes();
SettingsRegistry& SettingsTypes();

}  // namespace Engine
