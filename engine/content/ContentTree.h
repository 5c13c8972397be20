// A content file's objects as plain data: what a scene or prefab file turns into
// once read, checked and resolved, and what instantiation turns into scene
// objects. Building one touches no scene object, so it can be done on a worker
// thread; instantiating it is main-thread work.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/FieldValue.h"
#include "engine/scene/TypeRegistry.h"

namespace Engine {

class Scene;
class SceneObject;

// "#holder", "#holder/Target" or "#holder/Arm/Hand" as written, and what it came
// to: the place of the object in the tree's preorder and, for a component
// reference, the place of the component on it.
struct ContentReference {
  std::string Text;  // empty for null
  int Scope = 0;     // whose local ids it names: the file's own, or a prefab use's
  std::string File;
  std::string Pointer;
  int Object = -1;     // -1: null
  int Component = -1;  // -1: an object reference
  // A field that takes an asset or a component: true, and when the entry names an
  // asset (or is null), the asset here and no Text.
  bool AssetOrComponent = false;
  AssetValue Asset;
};

struct ContentField {
  const FieldInfo<SceneComponent>* Info = nullptr;
  FieldValue Value;                          // every kind but references
  std::vector<ContentReference> References;  // references: one, or one per list element
  std::string Pointer;
};

struct ContentComponent {
  const TypeDescriptor<SceneComponent>* Type = nullptr;
  bool Enabled = true;
  std::vector<ContentField> Fields;  // the ones given; the others keep the type's defaults
  std::string File;
  std::string Pointer;

  ContentField* FindField(std::string_view name);
};

struct ContentObject {
  std::string Name = "Object";
  int Layer = 0;
  bool Active = true;
  bool DontDestroyOnLoad = false;
  Vec3 Position{0.0f};
  Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 Scale{1.0f};
  std::vector<ContentComponent> Components;
  std::vector<ContentObject> Children;
  std::vector<std::pair<int, std::string>> Ids;  // (scope, local id)
  std::string File;
  std::string Pointer;

  // Descendant by child names ("Arm/Hand"; "" is this object); null when missing.
  ContentObject* Find(std::string_view path);
  const ContentObject* Find(std::string_view path) const;
};

struct ContentTree {
  std::string File;
  std::vector<ContentObject> Roots;  // a prefab has one
  size_t ObjectCount = 0;            // all objects, in preorder
};

// Makes the tree's objects in `scene`, the roots under `parent` (or as roots), and
// returns the roots. Fields and references are all set before any component
// wakes; each root is then active as the content says, or as `active` says.
// Roots the content marks to survive scene loads are marked when made as roots.
std::vector<SceneObject*> InstantiateTree(Scene& scene, const ContentTree& tree, SceneObject* parent = nullptr,
                                          std::optional<bool> active = std::nullopt);

}  // namespace Engine
