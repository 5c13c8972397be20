// Turning a read tree into scene objects.
#include "engine/content/ContentTree.h"
#include "engine/core/Assert.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

// Objects[i] and Components[i] belong to the same tree object, so a reference stored as two
// numbers can be turned into pointers.
struct Made {
  std::vector<SceneObject*> Objects;                     // preorder, as the tree numbers them
  std::vector<std::vector<SceneComponent*>> Components;  // per object, in content order
};

// Makes the object, its components and their plain values, then the children. The object is
// entered before its children, which gives the preorder numbers that references use.
SceneObject& Build(Scene& scene, const ContentObject& source, SceneObject* parent, bool activeSelf, Made& made) {
  SceneObject& object = scene.CreateObject(source.Name, parent, activeSelf);
  made.Objects.push_back(&object);
  made.Components.emplace_back();
  std::vector<SceneComponent*>& components = made.Components.back();
  object.SetLayer(source.Layer);
  Transform& t = object.GetTransform();
  t.SetLocalPosition(source.Position);
  t.SetLocalRotation(source.Rotation);
  t.SetLocalScale(source.Scale);
  for (const ContentComponent& c : source.Components) {
    SceneComponent& added = object.AddComponent(c.Type->Create());
    if (!c.Enabled) added.SetEnabled(false);
    for (const ContentField& f : c.Fields) {
      // The target may not have been built yet; SetReferences fills these in.
      if (f.Info->HoldsReferences()) continue;
      const bool set = f.Info->Set(added, f.Value);
      RM_ASSERT(set, "a checked content value did not fit its field");
    }
    components.push_back(&added);
  }
  // Pushing into `made` may move its inner vectors; `components` is not used past here.
  for (const ContentObject& child : source.Children) Build(scene, child, &object, child.Active, made);
  return object;
}

// Turns a stored reference into a handle on what was built: Object 2 with Component 1 gives the
// second component of the third object, and a negative Component gives the object itself. Asset
// references need no lookup and take the first return.
FieldValue Handle(const FieldMeta& field, const ContentReference& r, const Made& made) {
  if (r.AssetOrComponent && r.Text.empty()) return FieldValue(r.Asset);
  const bool component = r.Component >= 0;
  // A null reference is null of the field's own kind.
  if (r.Object < 0) return field.Kind == FieldKind::ObjectRef ? FieldValue(ObjectHandle()) : AnyComponentHandle();
  RM_ASSERT(static_cast<size_t>(r.Object) < made.Objects.size(), "a reference outside the tree it belongs to");
  if (!component) return FieldValue(ObjectHandle(made.Objects[r.Object]));
  return FieldValue(AnyComponentHandle(made.Components[r.Object].at(r.Component)));
}

// Walks the tree in the order Build did, so index names the same object: a root is 0, its first
// child 1, that child's own child 2, and the root's second child 3.
void SetReferences(const ContentObject& source, const Made& made, size_t& index) {
  const size_t self = index++;
  // i is also the place in made.Components[self], because Build adds one component per entry, in
  // order.
  for (size_t i = 0; i < source.Components.size(); ++i) {
    for (const ContentField& f : source.Components[i].Fields) {
      if (!f.Info->HoldsReferences()) continue;
      FieldValue value;
      if (f.Info->IsList) {
        FieldValueList list;
        for (const ContentReference& r : f.References) list.push_back(Handle(*f.Info, r, made));
        value = FieldValue(std::move(list));
      } else {
        RM_ASSERT(f.References.size() == 1, "a single reference field holds one reference");
        value = Handle(*f.Info, f.References.front(), made);
      }
      const bool set = f.Info->Set(*made.Components[self][i], value);
      RM_ASSERT(set, "a checked content reference did not fit its field");
    }
  }
  for (const ContentObject& child : source.Children) SetReferences(child, made, index);
}

}  // namespace

std::vector<SceneObject*> InstantiateTree(Scene& scene, const ContentTree& tree, SceneObject* parent,
                                          std::optional<bool> active) {
  Made made;
  made.Objects.reserve(tree.ObjectCount);
  made.Components.reserve(tree.ObjectCount);
  std::vector<SceneObject*> roots;
  // Roots start inactive so that nothing wakes before every field and reference is set.
  for (const ContentObject& root : tree.Roots) roots.push_back(&Build(scene, root, parent, false, made));
  size_t index = 0;
  // The counter runs on across roots: after a first root of three objects, the second starts at 3.
  for (const ContentObject& root : tree.Roots) SetReferences(root, made, index);
  for (size_t i = 0; i < roots.size(); ++i) {
    if (parent == nullptr && tree.Roots[i].DontDestroyOnLoad) roots[i]->SetDontDestroyOnLoad();
    // Waking comes last, when references between the roots are set too; a given active value
    // overrides the stored state of every root.
    roots[i]->SetActive(active.value_or(tree.Roots[i].Active));
  }
  return roots;
}

}  // namespace Engine
