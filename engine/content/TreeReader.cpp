// Reading scene and prefab files into object trees: objects and components.
#include <cmath>

#include "engine/content/ContentLimits.h"
#include "engine/content/FileReader.h"

namespace Engine::ContentRead {

using namespace ContentJson;

namespace {

// Writes the components as it goes, so a failure can leave `out` half filled: [1, "x", 3] has
// already set the first. Callers report the failure, and a file with errors yields no tree.
bool ReadVec3(const Json& value, Vec3& out) {
  if (!value.is_array() || value.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!value[i].is_number() || !ContentLimits::ToFloat(value[i].get<double>(), out[static_cast<int>(i)]))
      return false;
  }
  return true;
}

// Builds the hint for an unknown field, such as "the fields of Light are color, range" for a type
// with those two.
std::string FieldNames(const TypeDescriptor<SceneComponent>& type) {
  std::string out;
  for (const auto& f : type.Fields) out += (out.empty() ? "" : ", ") + f.Name;
  return out.empty() ? type.Name + " has no fields" : "the fields of " + type.Name + " are " + out;
}

const std::initializer_list<std::string_view> ObjectKeys = {
    "id", "name", "layer", "active", "position", "rotation", "scale", "dontDestroyOnLoad", "components", "children"};

}  // namespace

// The LoadAsset callback captures `this`, so a reader has to stay where it was built and must not
// be copied or moved. The session is held by reference and must outlive it. References start in
// scope 0, this file's own, and ShiftScopes moves them when the file is used as a prefab.
FileReader::FileReader(Session& session, std::string file) : _s(session), _file(std::move(file)) {
  _fields.File = _file;
  _fields.Errors = &_s.Errors;
  _fields.Scope = 0;
  _fields.LoadAsset = [this](const std::string& path, const std::string& pointer) {
    return LoadReferencedAsset(_s.Root, _s.Cache, _file, path, pointer, _s.Errors);
  };
}

// Reads one object and, through ReadChildren, everything below it. False means there is no object
// to keep; a bad property or component is recorded as an error and the result stays true, so the
// rest of the file is still checked.
bool FileReader::ReadObject(const Json& value, const std::string& pointer, ContentObject& out, bool isRoot) {
  if (!ExpectObject(value, _file, pointer, _s.Errors)) return false;
  // Counted before the children are read, so the limit also stops the descent.
  if (!CountObjects(1, pointer)) return false;
  if (value.contains("prefab")) return ReadPrefabUse(value, pointer, out, isRoot);
  CheckKeys(value, ObjectKeys, _file, pointer, _s.Errors);
  // A prefab use returns above and does not get here, so its root keeps the file and pointer of
  // the prefab it was copied from.
  out.File = _file;
  out.Pointer = pointer;
  ReadId(value, pointer, out);
  ReadProperties(value, pointer, out, isRoot);
  ReadComponents(value, pointer, out);
  ReadChildren(value, pointer, out);
  return true;
}

void FileReader::Error(const std::string& pointer, std::string message) {
  _s.Errors.push_back({_file, pointer, std::move(message)});
}

bool FileReader::CountObjects(size_t count, const std::string& pointer) {
  // Once the limit is passed, later calls fail without a message, so a huge file reports it once.
  if (_tooMany) return false;
  _objects += count;
  if (_objects <= ContentLimits::MaxObjects) return true;
  _tooMany = true;
  Error(pointer, "more than " + std::to_string(ContentLimits::MaxObjects) +
                     " objects in one file (prefab uses counted in full)");
  return false;
}

void FileReader::ReadId(const Json& value, const std::string& pointer, ContentObject& out) {
  auto it = value.find("id");
  if (it == value.end()) return;
  const std::string at = Join(pointer, "id");
  if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
      it->get_ref<const std::string&>().find('/') != std::string::npos) {
    Error(at, "expected an id: a non-empty string without '/', got " + Describe(*it));
    return;
  }
  const std::string& id = it->get_ref<const std::string&>();
  // emplace keeps the first entry, so `place` gives the object that had the id first. The map
  // belongs to one reader, so an id inside a used prefab does not clash with the same id here.
  if (auto [place, added] = _ids.emplace(id, pointer); !added) {
    Error(at, "the id " + Quote(id) + " is already used by the object at " +
                  (place->second.empty() ? std::string("the file's root") : place->second));
    return;
  }
  // Appended and not assigned: the root of a prefab use may already carry an id from the prefab,
  // in a shifted scope, and then answers to both.
  out.Ids.emplace_back(0, id);
}

// Writes just the properties that are present and valid. Plain objects, prefab uses and overrides
// share it for that reason: what a use or an override leaves out keeps the prefab's value.
void FileReader::ReadProperties(const Json& value, const std::string& pointer, ContentObject& out, bool isRoot) {
  if (auto it = value.find("name"); it != value.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().find('/') != std::string::npos) {
      Error(Join(pointer, "name"), "expected a name: a string without '/', got " + Describe(*it));
    } else {
      out.Name = it->get<std::string>();
    }
  }
  if (auto it = value.find("layer"); it != value.end()) {
    if (auto layer = ReadLayer(*it, _s.Root.Layers(), _file, Join(pointer, "layer"), _s.Errors)) out.Layer = *layer;
  }
  if (auto it = value.find("active"); it != value.end()) {
    if (!it->is_boolean()) {
      Error(Join(pointer, "active"), "expected true or false, got " + Describe(*it));
    } else {
      out.Active = it->get<bool>();
    }
  }
  if (auto it = value.find("position"); it != value.end()) {
    if (!ReadVec3(*it, out.Position)) {
      Error(Join(pointer, "position"), "expected 3 numbers [x, y, z], got " + Describe(*it));
    }
  }
  if (auto it = value.find("rotation"); it != value.end()) {
    // Read into a local first, because the angles have to be converted before they can be stored
    // as a rotation.
    Vec3 euler{0.0f};
    if (!ReadVec3(*it, euler)) {
      Error(Join(pointer, "rotation"), "expected 3 numbers [x, y, z] in Euler degrees, got " + Describe(*it));
    } else {
      out.Rotation = Math::Euler(euler);
    }
  }
  if (auto it = value.find("scale"); it != value.end()) {
    float uniform = 0.0f;
    // A single number scales all axes: 2 gives (2, 2, 2). A number that ToFloat refuses goes
    // straight to the error through the second is_number test, without being tried as an array.
    if (it->is_number() && ContentLimits::ToFloat(it->get<double>(), uniform)) {
      out.Scale = Vec3(uniform);
    } else if (it->is_number() || !ReadVec3(*it, out.Scale)) {
      Error(Join(pointer, "scale"),
            "expected a number or 3 numbers [x, y, z] within float range, got " + Describe(*it));
    }
  }
  if (auto it = value.find("dontDestroyOnLoad"); it != value.end()) {
    const std::string at = Join(pointer, "dontDestroyOnLoad");
    if (!it->is_boolean()) {
      // An explicit false is accepted below the root too, since it asks for nothing.
      Error(at, "expected true or false, got " + Describe(*it));
    } else if (it->get<bool>() && !isRoot) {
      Error(at, "only a root object can survive scene loads");
    } else {
      out.DontDestroyOnLoad = it->get<bool>();
    }
  }
}

void FileReader::ReadComponents(const Json& value, const std::string& pointer, ContentObject& out) {
  auto it = value.find("components");
  if (it == value.end()) return;
  const std::string at = Join(pointer, "components");
  if (!it->is_array()) {
    Error(at, "expected an array of components, got " + Describe(*it));
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    ContentComponent c;
    // A component that cannot be read is dropped and the loop goes on, so errors in later ones are
    // found in the same run.
    if (ReadComponent((*it)[i], Join(at, i), c)) out.Components.push_back(std::move(c));
  }
}

void FileReader::ReadChildren(const Json& value, const std::string& pointer, ContentObject& out) {
  auto it = value.find("children");
  if (it == value.end()) return;
  const std::string at = Join(pointer, "children");
  if (!it->is_array()) {
    Error(at, "expected an array of objects, got " + Describe(*it));
    return;
  }
  for (size_t i = 0; i < it->size(); ++i) {
    ContentObject child;
    if (ReadObject((*it)[i], Join(at, i), child, false)) out.Children.push_back(std::move(child));
  }
}

bool FileReader::ReadComponent(const Json& value, const std::string& pointer, ContentComponent& out) {
  if (!ExpectObject(value, _file, pointer, _s.Errors)) return false;
  auto type = value.find("type");
  if (type == value.end()) {
    Error(pointer, "a component needs a \"type\": the name of a registered component type");
    return false;
  }
  if (!type->is_string()) {
    Error(Join(pointer, "type"), "expected the name of a component type, got " + Describe(*type));
    return false;
  }
  // The type has to be known before the other keys, as ReadComponentFields looks them up in it.
  out.Type = ComponentTypes().Find(type->get_ref<const std::string&>());
  if (out.Type == nullptr) {
    Error(Join(pointer, "type"), "unknown component type " + Quote(type->get_ref<const std::string&>()));
    return false;
  }
  out.File = _file;
  out.Pointer = pointer;
  ReadComponentFields(value, pointer, out);
  return true;
}

// Serves new components and overrides alike, so `out` may already hold fields. "enabled" belongs
// to the component itself and is handled before the lookup among the type's fields.
void FileReader::ReadComponentFields(const Json& value, const std::string& pointer, ContentComponent& out) {
  for (const auto& [key, field] : value.items()) {
    const std::string at = Join(pointer, key);
    if (key == "type") continue;
    if (key == "enabled") {
      if (!field.is_boolean()) {
        Error(at, "expected true or false, got " + Describe(field));
      } else {
        out.Enabled = field.get<bool>();
      }
      continue;
    }
    const FieldInfo<SceneComponent>* info = out.Type->FindField(key);
    if (info == nullptr) {
      Error(at, "unknown field " + Quote(key) + " of " + out.Type->Name + "; " + FieldNames(*out.Type));
      continue;
    }
    // The value is read into a temporary, so a field that fails to read leaves the earlier one as
    // it was.
    ContentField read;
    read.Info = info;
    read.Pointer = at;
    if (!ReadField(*info, field, at, _fields, read.Value, read.References)) continue;
    // An override replaces the prefab's field as a whole, with its references and pointer; nothing
    // of the old value is merged in.
    if (ContentField* existing = out.FindField(key)) {
      *existing = std::move(read);
    } else {
      out.Fields.push_back(std::move(read));
    }
  }
}

// Reads a scene or prefab file into a tree, or returns null if any error was added on the way. A
// scene has an "objects" array of roots, while a prefab file is itself the one root object.
std::shared_ptr<ContentTree> ReadTree(const ContentRoot& root, AssetCache& cache, const std::string& file, bool isScene,
                                      ContentErrors& errors) {
  const size_t before = errors.size();
  AssetChainGuard chain(file);
  const std::optional<Json> doc = ReadFile(root, file, errors);
  if (!doc) return nullptr;
  // The stack starts with the file itself, so a prefab that uses itself is found as a cycle at
  // once.
  Session session{root, cache, errors, {}, {file}};
  FileReader reader(session, file);
  auto tree = std::make_shared<ContentTree>();
  tree->File = file;
  if (isScene) {
    if (!ExpectObject(*doc, file, "", errors)) return nullptr;
    CheckKeys(*doc, {"objects"}, file, "", errors);
    auto objects = doc->find("objects");
    if (objects == doc->end() || !objects->is_array()) {
      errors.push_back({file, "/objects",
                        "expected an array of root objects, got " +
                            (objects == doc->end() ? std::string("nothing") : Describe(*objects))});
      return nullptr;
    }
    for (size_t i = 0; i < objects->size(); ++i) {
      ContentObject object;
      // One reader handles all the roots, so ids must be unique and the object limit holds across
      // the whole scene file.
      if (reader.ReadObject((*objects)[i], Join("/objects", i), object, true)) tree->Roots.push_back(std::move(object));
    }
  } else {
    ContentObject object;
    if (reader.ReadObject(*doc, "", object, true)) tree->Roots.push_back(std::move(object));
  }
  // Objects that failed to read are missing from the tree, so it is resolved only when reading
  // added no errors.
  if (errors.size() != before) return nullptr;
  ResolveTree(*tree, errors);
  // ResolveTree reports through the same list, so the count is compared a second time before the
  // tree is handed out.
  if (errors.size() != before) return nullptr;
  return tree;
}

}  // namespace Engine::ContentRead
