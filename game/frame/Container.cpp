// The container's bindings, the parent chain and injection.
#include "game/frame/Container.h"

#include <functional>
#include <map>
#include <utility>

#include "engine/core/Assert.h"

namespace Modules::Root::ContainerComponentModel {

namespace {

// The cache key needs both types, because an object seen as one of its bases can have fewer fields
// than seen as its own type.
struct ReflectorKey {
  std::type_index Actual;
  std::type_index View;
  friend bool operator<(const ReflectorKey& a, const ReflectorKey& b) {
    return a.Actual != b.Actual ? a.Actual < b.Actual : a.View < b.View;
  }
};

// A std::map leaves its entries in place when others are added, so the references Fields returns
// stay valid.
std::map<ReflectorKey, std::vector<InjectedFieldInfo>>& ReflectorCache() {
  static std::map<ReflectorKey, std::vector<InjectedFieldInfo>> cache;
  return cache;
}

// The end is exclusive: for a start of 100 and a size of 16, addresses 100 to 115 are within and
// 116 is not. std::less is used because it orders unrelated pointers too, which a plain < does not
// promise.
bool Within(const void* address, const void* start, std::size_t size) {
  const std::less<const void*> before;
  const auto* first = static_cast<const unsigned char*>(start);
  return !before(address, first) && before(address, first + size);
}

}  // namespace

const std::vector<InjectedFieldInfo>& Reflector::Fields(const InjectTarget& object, const std::type_info& view,
                                                        const void* viewAddress, std::size_t viewSize) {
  auto& cache = ReflectorCache();
  const ReflectorKey key{std::type_index(typeid(object)), std::type_index(view)};
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  // Every object of one type registers the same fields in the same order (base
  // classes first), so one object's list holds for the type.
  std::vector<InjectedFieldInfo> fields;
  const std::vector<InjectField*>& all = object.InjectFields();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Seen as a base type, only the fields inside that base's part of the object count.
    if (viewAddress != nullptr && !Within(all[i], viewAddress, viewSize)) continue;
    // The index is the place in the object's full list, not in this filtered one. If only the last
    // of three fields lies in the view, it is kept with index 2, and InjectFieldsOf later picks
    // all[2].
    fields.push_back(InjectedFieldInfo{all[i]->FieldName(), std::type_index(all[i]->ValueType()), i});
  }
  return cache.emplace(key, std::move(fields)).first->second;
}

std::size_t Reflector::CachedCount() { return ReflectorCache().size(); }

// Applies the cached positions to this object's own fields. If a type is not found, Component
// throws, and the fields before it stay filled.
void IContainer::InjectFieldsOf(InjectTarget& object, const std::vector<InjectedFieldInfo>& fields) {
  const std::vector<InjectField*>& all = object.InjectFields();
  for (const InjectedFieldInfo& info : fields) {
    RM_ASSERT(info.Index < all.size(), "an object registered fewer Inject fields than its type declares");
    InjectField& field = *all[info.Index];
    field.Assign(Component(field.ValueType()));
  }
}

void Container::Install() {
  if (!_installed) {
    for (const std::shared_ptr<IInstaller>& installer : _installers) {
      if (installer != nullptr) installer->Install(*this);
    }
  }
  // Set after the loop, so if an installer throws, the next Install runs them all again.
  _installed = true;
}

void Container::Init() {
  if (!_installed) Install();
  if (_initialized) return;
  // Injection after every binding exists, so the order of binding never matters.
  // A copy: an injection could bind more (those are not injected, as later bindings).
  const std::vector<std::type_index> order = _order;
  for (const std::type_index& type : order) {
    // Looked up by type, so a replaced binding has only its latest object injected. Target is null
    // for an object without an injectable side.
    auto it = _components.find(type);
    if (it != _components.end() && it->second.Target != nullptr) Inject(*it->second.Target);
  }
  // Runs after the injection, so an Init finds the fields of bound objects filled. The copy keeps
  // the loop valid if an Init registers another object, which is then not called in this pass.
  const std::vector<std::shared_ptr<IInitializable>> initializables = _initializables;
  for (const std::shared_ptr<IInitializable>& initializable : initializables) initializable->Init();
  _initialized = true;
}

// The nearest binding wins and hides one for the same type further up. An empty binding also ends
// the search, returning an empty pointer instead of throwing.
std::shared_ptr<void> Container::Component(const std::type_info& type) {
  if (auto it = _components.find(std::type_index(type)); it != _components.end()) return it->second.Object;
  if (_topContainer != nullptr) return _topContainer->Component(type);
  throw InjectorException(Engine::Ecs::TypeName(type) + " is not at container");
}

bool Container::TryComponent(const std::type_info& type, std::shared_ptr<void>& out) {
  if (auto it = _components.find(std::type_index(type)); it != _components.end()) {
    out = it->second.Object;
    return true;
  }
  if (_topContainer != nullptr) return _topContainer->TryComponent(type, out);
  out.reset();
  return false;
}

// Rebinding keeps the type's first place in the order: binding A, B and then A again leaves A, B,
// with A's new object.
void Container::BindObject(const std::type_info& type, std::shared_ptr<void> object, InjectTarget* target) {
  const std::type_index key(type);
  auto [it, added] = _components.try_emplace(key);
  if (added) _order.push_back(key);
  it->second = Binding{std::move(object), target};
}

// Goes by the object's actual type, so fields of derived classes are filled even through a base
// reference, unlike Inject<T>.
void Container::Inject(InjectTarget& object) { InjectFieldsOf(object, Reflector::Fields(object)); }

// Duplicates are kept, so an object registered twice has Init called twice.
void Container::RegisterInitializable(std::shared_ptr<IInitializable> initializable) {
  RM_ASSERT(initializable != nullptr, "RegisterInitializable with no object");
  _initializables.push_back(std::move(initializable));
}

}  // namespace Modules::Root::ContainerComponentModel
