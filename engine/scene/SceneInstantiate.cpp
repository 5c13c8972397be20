// Copying object trees.
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Demangle.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

namespace {
// Packs both halves of a handle into one map key, id in the upper 32 bits: id 2 with generation 3
// gives 0x0000000200000003.
uint64_t KeyOf(uint32_t id, uint32_t generation) { return (static_cast<uint64_t>(id) << 32) | generation; }

// Lookups from an original's key to the handle of its copy, plus the copied components in the
// order they were attached, which the remapping pass walks.
struct CopyMaps {
  std::unordered_map<uint64_t, ObjectHandle> Objects;
  std::unordered_map<uint64_t, AnyComponentHandle> Components;
  std::vector<AnyComponentHandle> Copies;
};
}  // namespace

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  return Instantiate(original, parent, original.ActiveSelf());
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent, bool active) {
  // The copy is linked in before the children are walked, so with a parent inside the original the
  // walk could reach the copy it is still making.
  RM_ASSERT(parent == nullptr || !parent->GetTransform().IsChildOf(original.GetTransform()),
            "instantiating an object under itself");
  CopyMaps maps;
  // The copy's root starts inactive so that no Awake sees a half-built tree or
  // references not yet remapped.
  auto copyTree = [&](auto& self, const SceneObject& source, SceneObject* copyParent, bool copyActive) -> SceneObject& {
    SceneObject& copy = NewObject(source.Name(), copyParent, copyActive);
    copy._layer = source._layer;
    Transform& t = copy._transform;
    t._localPosition = source._transform._localPosition;
    t._localRotation = source._transform._localRotation;
    t._localScale = source._transform._localScale;
    t.MarkDirty();
    maps.Objects.emplace(KeyOf(source._key.Id, source._key.Generation), copy.Handle());
    for (const auto& component : source._components) {
      const auto* type = ComponentTypes().FindFor(*component);
      if (type == nullptr) {
        Log::Error("Instantiate: " + ReadableTypeName(typeid(*component)) + " on '" + source.Name() +
                   "' is not a registered component type; the copy goes without it");
        continue;
      }
      std::unique_ptr<SceneComponent> clone = type->Clone(*component);
      // Set before Attach, so the copy of a disabled component is already disabled when the scene
      // first sees it.
      clone->_enabled = component->_enabled;
      SceneComponent& added = Attach(copy, std::move(clone));
      maps.Components.emplace(KeyOf(component->_key.Id, component->_key.Generation), added.BaseHandle());
      maps.Copies.push_back(added.BaseHandle());
    }
    for (const Transform* child : source._transform.Children()) {
      // Children keep their own active flag; the inactive root alone is enough to hold back
      // everything below it.
      self(self, child->Object(), &copy, child->Object().ActiveSelf());
    }
    return copy;
  };
  SceneObject& root = copyTree(copyTree, original, parent, false);
  UpdateHierarchy(root);

  ReferenceVisitor remap;
  remap.Object = [&](ObjectHandle& h) {
    if (auto it = maps.Objects.find(KeyOf(h.Id, h.Generation)); it != maps.Objects.end()) h = it->second;
  };
  remap.Component = [&](AnyComponentHandle& h) {
    if (auto it = maps.Components.find(KeyOf(h.Id, h.Generation)); it != maps.Components.end()) h = it->second;
  };
  // References are remapped only once the whole tree exists, since a component may point at an
  // object copied later than itself. A handle not found in the maps, such as one to an object
  // outside the tree, is left unchanged.
  for (const AnyComponentHandle& h : maps.Copies) {
    SceneComponent* copy = h.Get();
    if (const auto* type = copy == nullptr ? nullptr : ComponentTypes().FindFor(*copy); type != nullptr) {
      type->VisitReferences(*copy, remap);
    }
  }
  // Comes last because activation can run Awake and OnEnable within this call, and they must find
  // the references remapped. With `active` false, or under an inactive parent, they wait.
  SetObjectActive(root, active);
  return root;
}

}  // namespace Engine
