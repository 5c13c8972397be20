// The small dependency container for application-lifetime services: a map from a
// type to one object, a parent to ask when a type is missing, and filling of
// Inject-marked fields by type. Scene components wrap it (MonoContainer).
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/ecs/TypeName.h"

namespace Modules::Root::ContainerComponentModel {

// The container's one error of its own: a type that no container of the chain binds.
class InjectorException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InjectField;

// Anything with Inject<...> fields. Not copyable: the fields point back here.
class InjectTarget {
 public:
  virtual ~InjectTarget() = default;
  InjectTarget(const InjectTarget&) = delete;
  InjectTarget& operator=(const InjectTarget&) = delete;

  const std::vector<InjectField*>& InjectFields() const { return _fields; }

 protected:
  InjectTarget() = default;

 private:
  friend class InjectField;
  std::vector<InjectField*> _fields;
};

// The untyped part of an Inject<T> field: its name, the type it asks for, and how
// to take an object of that type.
class InjectField {
 public:
  InjectField(const InjectField&) = delete;
  InjectField& operator=(const InjectField&) = delete;

  const char* FieldName() const { return _name; }
  virtual const std::type_info& ValueType() const = 0;
  // `object` points at an object of exactly ValueType() (or is empty).
  virtual void Assign(std::shared_ptr<void> object) = 0;

 protected:
  // `name` must outlive the field (a literal).
  InjectField(InjectTarget* owner, const char* name) : _name(name) { owner->_fields.push_back(this); }
  virtual ~InjectField() = default;

 private:
  const char* _name;
};

// The marker: `Inject<IVibroService> _vibro{this, "_vibro"};` is filled with the
// object bound under IVibroService when a container injects the owner.
template <class T>
class Inject final : public InjectField {
 public:
  Inject(InjectTarget* owner, const char* name) : InjectField(owner, name) {}

  const std::type_info& ValueType() const override { return typeid(T); }
  void Assign(std::shared_ptr<void> object) override { _value = std::static_pointer_cast<T>(std::move(object)); }

  T* get() const { return _value.get(); }
  T* operator->() const { return _value.get(); }
  T& operator*() const { return *_value; }
  explicit operator bool() const { return _value != nullptr; }
  const std::shared_ptr<T>& Shared() const { return _value; }

 private:
  std::shared_ptr<T> _value;
};

// One injected field as the Reflector lists it.
struct InjectedFieldInfo {
  std::string Name;
  std::type_index Type = typeid(void);
  std::size_t Index = 0;  // place in the owner's InjectFields()
};

// The Inject-marked fields of a type, inherited ones included: worked out from the
// first object of that type seen and then taken from a cache.
class Reflector {
 public:
  // The fields of `object` seen as `view` (its own type or one of its bases).
  static const std::vector<InjectedFieldInfo>& Fields(const InjectTarget& object, const std::type_info& view,
                                                      const void* viewAddress, std::size_t viewSize);
  static const std::vector<InjectedFieldInfo>& Fields(const InjectTarget& object) {
    return Fields(object, typeid(object), nullptr, 0);
  }
  // How many lists have been worked out so far (each type once).
  static std::size_t CachedCount();
};

class IInitializable {
 public:
  virtual ~IInitializable() = default;
  virtual void Init() = 0;
};

class IContainer;

class IInstaller {
 public:
  virtual ~IInstaller() = default;
  virtual void Install(IContainer& container) = 0;
};

// Something that binds itself (usually under its interface) when a container registers it.
class IComponent {
 public:
  virtual ~IComponent() = default;
  virtual void Register(IContainer& container) = 0;
};

class IContainer {
 public:
  virtual ~IContainer() = default;

  virtual void Install() = 0;
  virtual void Init() = 0;

  // The object bound under `type` here or up the chain (empty for an empty
  // binding); throws InjectorException "<full type name> is not at container".
  virtual std::shared_ptr<void> Component(const std::type_info& type) = 0;
  // As Component, but false (and `out` empty) at the end of the chain.
  virtual bool TryComponent(const std::type_info& type, std::shared_ptr<void>& out) = 0;
  // Binds `object` (a pointer to an object of exactly `type`, or empty) under
  // `type`, replacing an earlier binding; `target` is its injectable side, if any.
  virtual void BindObject(const std::type_info& type, std::shared_ptr<void> object, InjectTarget* target) = 0;
  // Fills every Inject field of `object`'s own type.
  virtual void Inject(InjectTarget& object) = 0;
  virtual void RegisterInitializable(std::shared_ptr<IInitializable> initializable) = 0;
  // May be null: the chain ends here.
  virtual void SetTopContainer(IContainer* container) = 0;

  template <class T>
  std::shared_ptr<T> Component() {
    return std::static_pointer_cast<T>(Component(typeid(T)));
  }
  template <class T>
  bool TryGetComponent(std::shared_ptr<T>& component) {
    std::shared_ptr<void> found;
    const bool ok = TryComponent(typeid(T), found);
    component = std::static_pointer_cast<T>(std::move(found));
    return ok;
  }
  // An application service the container keeps alive.
  template <class T>
  void Bind(std::shared_ptr<T> component) {
    using Plain = std::remove_const_t<T>;
    std::shared_ptr<Plain> object = std::const_pointer_cast<Plain>(std::move(component));
    InjectTarget* target = InjectableSide(object.get());
    BindObject(typeid(T), std::move(object), target);
  }
  // A scene component or settings asset that lives elsewhere: bound without
  // ownership, so it must outlive its binding (the scene's installers ensure it).
  template <class T>
  void Bind(T& component) {
    Bind<T>(std::shared_ptr<T>(std::shared_ptr<T>{}, &component));
  }
  // Fills only the fields that T declares or inherits (not those of types
  // derived from T). Call it as Inject<T>(object).
  template <class T>
  void Inject(std::type_identity_t<T>& object) {
    if constexpr (std::is_base_of_v<InjectTarget, T>) {
      InjectFieldsOf(object, Reflector::Fields(object, typeid(T), &object, sizeof(T)));
    }
  }
  // A non-owning registration (the object is bound elsewhere).
  void RegisterInitializable(IInitializable& initializable) {
    RegisterInitializable(std::shared_ptr<IInitializable>(std::shared_ptr<IInitializable>{}, &initializable));
  }

 protected:
  void InjectFieldsOf(InjectTarget& object, const std::vector<InjectedFieldInfo>& fields);

 private:
  template <class T>
  static InjectTarget* InjectableSide(T* object) {
    if constexpr (std::is_base_of_v<InjectTarget, T>) {
      return object;
    } else if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<InjectTarget*>(object);
    } else {
      return nullptr;
    }
  }
};

class Container : public IContainer {
 public:
  Container() = default;
  explicit Container(std::vector<std::shared_ptr<IInstaller>> installers) : _installers(std::move(installers)) {}
  explicit Container(IContainer* topContainer) : _topContainer(topContainer) {}

  void Install() override;
  void Init() override;
  std::shared_ptr<void> Component(const std::type_info& type) override;
  bool TryComponent(const std::type_info& type, std::shared_ptr<void>& out) override;
  void BindObject(const std::type_info& type, std::shared_ptr<void> object, InjectTarget* target) override;
  void Inject(InjectTarget& object) override;
  void RegisterInitializable(std::shared_ptr<IInitializable> initializable) override;
  void SetTopContainer(IContainer* container) override { _topContainer = container; }

  using IContainer::Component;
  using IContainer::Inject;
  using IContainer::RegisterInitializable;

  bool IsInstalled() const { return _installed; }
  bool IsInitialized() const { return _initialized; }
  IContainer* TopContainer() const { return _topContainer; }

 private:
  struct Binding {
    std::shared_ptr<void> Object;
    InjectTarget* Target = nullptr;
  };

  // Kept in binding order so that Init injects in a fixed order.
  std::vector<std::type_index> _order;
  std::unordered_map<std::type_index, Binding> _components;
  std::vector<std::shared_ptr<IInstaller>> _installers;
  std::vector<std::shared_ptr<IInitializable>> _initializables;
  bool _installed = false;
  bool _initialized = false;
  IContainer* _topContainer = nullptr;
};

}  // namespace Modules::Root::ContainerComponentModel
