// Inject<T>: a field that a system declares once and the root group fills at
// Init. Inject<World> gets the group's world, InjectFilter<Inc<..>, Exc<..>> the
// world's live filter, and any other T the service registered under exactly T
// on the nearest group up the chain. An unfilled field fails at first use.
#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/ecs/Filter.h"
#include "engine/ecs/System.h"
#include "engine/ecs/SystemGroup.h"
#include "engine/ecs/TypeName.h"
#include "engine/ecs/World.h"

namespace Engine::Ecs {

struct InjectionContext {
  World* TargetWorld = nullptr;
  const SystemGroup* Group = nullptr;  // where the service search starts
};

class InjectField {
 public:
  InjectField(const InjectField&) = delete;
  InjectField& operator=(const InjectField&) = delete;

  const char* FieldName() const { return _name; }
  virtual bool IsInjected() const = 0;
  virtual void Fill(const InjectionContext& context) = 0;

 protected:
  // Registers the field with its owner; `name` must outlive it (a literal).
  InjectField(Injectable* owner, const char* name) : _owner(owner), _name(name) { owner->_fields.push_back(this); }
  virtual ~InjectField() = default;

  // "MoveSystem._time (Modules::Utils::TimeService) was not injected"
  [[noreturn]] void FailNotInjected(const std::string& valueType) const;

 private:
  Injectable* _owner;
  const char* _name;
};

template <class T>
class Inject final : public InjectField {
 public:
  Inject(Injectable* owner, const char* name) : InjectField(owner, name) {}

  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  T* get() const { return &Checked(); }
  // For optional services: asks without failing.
  bool IsInjected() const override { return _value != nullptr; }

  void Fill(const InjectionContext& context) override {
    if constexpr (std::is_same_v<T, World>) {
      _value = context.TargetWorld;
    } else if constexpr (IsFilter<T>) {
      _value = &context.TargetWorld->template GetFilter<typename T::IncludeTypes, typename T::ExcludeTypes>();
    } else {
      _value = context.Group != nullptr ? static_cast<T*>(context.Group->FindService(typeid(T))) : nullptr;
    }
  }

 private:
  T& Checked() const {
    if (_value == nullptr) [[unlikely]]
      FailNotInjected(TypeName<T>());
    return *_value;
  }

  T* _value = nullptr;
};

template <class I, class E = Exc<>>
using InjectFilter = Inject<Filter<I, E>>;

}  // namespace Engine::Ecs
