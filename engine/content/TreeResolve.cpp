// Resolving a read tree's references, and following asset references.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/content/ContentFiles.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/FieldJson.h"
#include "engine/content/TreeReader.h"

namespace Engine::ContentRead {

namespace {

using ContentJson::Quote;

// Files being read on this thread, outermost first. Being thread_local, a read on one thread is
// not taken for a cycle by another.
std::vector<std::string>& Chain() {
  thread_local std::vector<std::string> chain;
  return chain;
}

// Parts of a reference after its first character, which is skipped unchecked: "#door/Hinge/Light"
// gives door, Hinge, Light. Any non-empty text yields at least one part, and a trailing slash
// yields an empty last part. Empty text yields none, so Resolve returns before it reads parts[0].
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 1;  // after '#'
  while (start <= text.size()) {
    const size_t slash = text.find('/', start);
    const size_t end = slash == std::string::npos ? text.size() : slash;
    parts.push_back(text.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// Looks at direct children only; where siblings share a name, the first one wins.
const ContentObject* ChildNamed(const ContentObject& object, const std::string& name) {
  for (const ContentObject& c : object.Children) {
    if (c.Name == name) return &c;
  }
  return nullptr;
}

// Works in two passes: the whole tree is numbered before any reference is resolved, so a reference
// may point forward to a later object. The tables hold raw pointers into the tree, so its objects
// must not move while this runs.
class Resolver {
 public:
  Resolver(ContentTree& tree, ContentErrors& errors) : _tree(tree), _errors(errors) {}

  void Run() {
    for (ContentObject& root : _tree.Roots) {
      // A tree that is too deep stops here, with ObjectCount not set and no reference resolved.
      if (!Number(root, 0)) return;
    }
    _tree.ObjectCount = _order.size();
    for (ContentObject* object : _order) {
      for (ContentComponent& component : object->Components) {
        for (ContentField& field : component.Fields) {
          for (ContentReference& r : field.References) Resolve(*field.Info, r);
        }
      }
    }
  }

 private:
  // Numbers depth first, parent before children, so an index is the object's position in _order.
  // Roots have depth 0, which makes MaxObjectDepth the number of levels allowed.
  bool Number(ContentObject& object, int depth) {
    if (depth >= ContentLimits::MaxObjectDepth) {
      _errors.push_back({object.File, object.Pointer,
                         "objects nest deeper than " + std::to_string(ContentLimits::MaxObjectDepth) +
                             " levels (prefab uses counted in full)"});
      return false;
    }
    const int index = static_cast<int>(_order.size());
    _order.push_back(&object);
    _index.emplace(&object, index);
    // An object can carry several ids. emplace keeps the first object when the same key turns up
    // again.
    for (const auto& id : object.Ids) _ids.emplace(id, index);
    for (ContentObject& child : object.Children) {
      if (!Number(child, depth + 1)) return false;
    }
    return true;
  }

  void Fail(const ContentReference& r, std::string message) {
    _errors.push_back({r.File, r.Pointer, std::move(message)});
  }

  void Resolve(const FieldMeta& meta, ContentReference& r) {
    // An empty reference is no error; its Object and Component stay as they were.
    if (r.Text.empty()) return;
    const std::vector<std::string> parts = Split(r.Text);
    // The scope is part of the key, so the same id in two scopes stays two different targets.
    auto found = _ids.find({r.Scope, parts[0]});
    if (found == _ids.end()) {
      Fail(r, "dangling reference " + Quote(r.Text) + ": no object has the id " + Quote(parts[0]) + " in " + r.File);
      return;
    }
    const ContentObject* object = _order[found->second];
    const bool wantsComponent = meta.Kind == FieldKind::ComponentRef || meta.Kind == FieldKind::AssetOrComponentRef;
    // For a component field the last part is a type name, not a child. "#door/Hinge/Light" then
    // walks only to Hinge, while an object field walks on to a child called Light.
    const size_t walk = wantsComponent && parts.size() > 1 ? parts.size() - 1 : parts.size();
    for (size_t i = 1; i < walk; ++i) {
      const ContentObject* child = ChildNamed(*object, parts[i]);
      if (child == nullptr) {
        // Only a failed last part gets this message: it names no child but is a registered
        // component type, so the reference probably went one part too far.
        if (!wantsComponent && i + 1 == parts.size() && ComponentTypes().Find(parts[i]) != nullptr) {
          Fail(r, Quote(r.Text) + " names a " + parts[i] + " component, but this field expects an object");
        } else {
          Fail(r,
               "dangling reference " + Quote(r.Text) + ": " + Quote(object->Name) + " has no child " + Quote(parts[i]));
        }
        return;
      }
      object = child;
    }
    // Set before the component checks, so each failure below must put Object back to -1.
    r.Object = _index.at(object);
    if (!wantsComponent) return;

    const std::string wanted = ContentJson::ReferencedComponentName(meta);
    const std::string example = meta.ReferencedType == &typeid(SceneComponent) ? "TypeName" : wanted;
    const auto* type = parts.size() > 1 ? ComponentTypes().Find(parts.back()) : nullptr;
    if (type == nullptr) {
      // The path ended at an object, either by id alone or at a child. The message shows the text
      // to write, such as "#door/Light" for "#door".
      if (parts.size() == 1 || ChildNamed(*object, parts.back()) != nullptr) {
        Fail(r, Quote(r.Text) + " names an object, but this field expects a " + wanted + " component (\"" + r.Text +
                    "/" + example + "\")");
      } else {
        Fail(r, Quote(r.Text) + ": unknown component type " + Quote(parts.back()));
      }
      r.Object = -1;
      return;
    }
    if (!Accepts(meta, *type)) {
      Fail(r, "expected a " + wanted + " component, but " + Quote(r.Text) + " names a " + type->Name);
      r.Object = -1;
      return;
    }
    // Compares descriptors, so the type must match exactly. With several components of that type,
    // the first is taken.
    for (size_t i = 0; i < object->Components.size(); ++i) {
      if (object->Components[i].Type == type) {
        r.Component = static_cast<int>(i);
        return;
      }
    }
    Fail(r,
         "dangling reference " + Quote(r.Text) + ": " + Quote(object->Name) + " has no " + type->Name + " component");
    r.Object = -1;
  }

  // Whether a field takes components of `type`; asked of a fresh, unattached
  // instance, once per pair.
  bool Accepts(const FieldMeta& meta, const TypeDescriptor<SceneComponent>& type) {
    // Without a predicate the field takes any component type.
    if (!meta.AcceptsComponent) return true;
    const auto key = std::make_pair(&meta, &type);
    if (auto it = _accepts.find(key); it != _accepts.end()) return it->second;
    const std::unique_ptr<SceneComponent> probe = type.Create();
    return _accepts[key] = meta.AcceptsComponent(*probe);
  }

  ContentTree& _tree;
  ContentErrors& _errors;
  // Objects by number; _index is the reverse lookup.
  std::vector<ContentObject*> _order;
  std::unordered_map<const ContentObject*, int> _index;
  // (scope, id) to object number.
  std::map<std::pair<int, std::string>, int> _ids;
  std::map<std::pair<const FieldMeta*, const TypeDescriptor<SceneComponent>*>, bool> _accepts;
};

}  // namespace

void ResolveTree(ContentTree& tree, ContentErrors& errors) { Resolver(tree, errors).Run(); }

// Push and pop are not matched by name, so guards must end in reverse order of creation, on the
// thread that made them.
AssetChainGuard::AssetChainGuard(const std::string& file) { Chain().push_back(file); }
AssetChainGuard::~AssetChainGuard() { Chain().pop_back(); }

std::shared_ptr<const Asset> LoadReferencedAsset(const ContentRoot& root, AssetCache& cache,
                                                 const std::string& fromFile, const std::string& path,
                                                 const std::string& pointer, ContentErrors& errors) {
  auto fail = [&](std::string message) -> std::shared_ptr<const Asset> {
    errors.push_back({fromFile, pointer, std::move(message)});
    return nullptr;
  };
  std::vector<std::string>& chain = Chain();
  // Checked before the cache and the disk. With a, b, c in the chain, a reference to b reports "b
  // -> c -> b".
  if (auto it = std::find(chain.begin(), chain.end(), path); it != chain.end()) {
    std::string text;
    for (; it != chain.end(); ++it) text += *it + " -> ";
    return fail("asset cycle: " + text + path);
  }
  // An asset already loaded opens no further file, so the depth limit does not apply to it.
  if (cache.IsLoaded(path)) return cache.LoadAny(path);
  if (static_cast<int>(chain.size()) >= ContentLimits::MaxPrefabDepth) {
    return fail("asset references nest deeper than " + std::to_string(ContentLimits::MaxPrefabDepth) + " levels");
  }
  std::string why;
  const auto located = root.Locate(path, &why);
  std::error_code ec;
  if (!located) return fail("cannot load the asset " + Quote(path) + ": " + why);
  if (!std::filesystem::is_regular_file(*located, ec)) {
    return fail("cannot load the asset " + Quote(path) + ": no such file");
  }
  // The loader adds its own errors to the same list; the general message below is added only when
  // a failed load left none.
  const size_t before = errors.size();
  const AssetCache::Loader loader = [&](const std::string& p) { return ReadAssetFile(root, p, errors, cache); };
  std::shared_ptr<const Asset> asset = cache.LoadAny(path, &loader);
  if (asset == nullptr && errors.size() == before) return fail("cannot load the asset " + Quote(path));
  return asset;
}

}  // namespace Engine::ContentRead
