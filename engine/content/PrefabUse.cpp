// Prefab uses inside scene and prefab files: expansion, ids and overrides.
#include <algorithm>

#include "engine/content/ContentLimits.h"
#include "engine/content/FileReader.h"

namespace Engine::ContentRead {

using namespace ContentJson;

namespace {

// Moves the ids and references of a whole subtree by the same offset, so a reference still matches
// its id afterwards. With an offset of 1, a prefab's scopes 0 and 1 become 1 and 2, clear of the
// using file's scope 0.
void ShiftScopes(ContentObject& object, int offset) {
  for (auto& id : object.Ids) id.first += offset;
  for (ContentComponent& c : object.Components) {
    for (ContentField& f : c.Fields) {
      for (ContentReference& r : f.References) r.Scope += offset;
    }
  }
  for (ContentObject& child : object.Children) ShiftScopes(child, offset);
}

const std::initializer_list<std::string_view> PrefabUseKeys = {
    "prefab",    "id",         "name",    "layer", "active", "position", "rotation", "scale", "dontDestroyOnLoad",
    "overrides", "components", "children"};
const std::initializer_list<std::string_view> OverrideObjectKeys = {"name",     "layer",    "active",
                                                                    "position", "rotation", "scale"};

}  // namespace

// Returns false when there is no prefab to copy or the object limit is passed. Problems in the
// properties, components, children or overrides are added to the errors, and the result is still
// true.
bool FileReader::ReadPrefabUse(const Json& value, const std::string& pointer, ContentObject& out, bool isRoot) {
  CheckKeys(value, PrefabUseKeys, _file, pointer, _s.Errors);
  const Json& path = value["prefab"];
  const std::string at = Join(pointer, "prefab");
  if (!path.is_string() || !path.get_ref<const std::string&>().ends_with(".json")) {
    Error(at, "expected the content path of a prefab file (\"prefabs/plank.json\"), got " + Describe(path));
    return false;
  }
  const std::shared_ptr<const RawPrefab> raw = UsePrefab(path.get<std::string>(), at);
  if (raw == nullptr) return false;
  // ReadObject has already counted this use as one object, which becomes the prefab's root. A
  // prefab of 5 objects therefore adds 4 here.
  if (!CountObjects(raw->Objects - 1, pointer)) return false;
  // The raw prefab is shared with other uses of the same path, so the changes below go to a copy.
  out = raw->Root;
  // The prefab's ids, and those of the prefabs it uses, get scopes of their own
  // in this file; this file's ids stay in scope 0.
  ShiftScopes(out, _scopes);
  _scopes += raw->Scopes;
  // The use's own id is added after the shift, or it would leave scope 0 along with the prefab's
  // ids.
  ReadId(value, pointer, out);
  ReadProperties(value, pointer, out, isRoot);
  ReadComponents(value, pointer, out);
  ReadChildren(value, pointer, out);
  // Overrides come last, when the use's own components and children have already been appended to
  // the copy.
  if (auto it = value.find("overrides"); it != value.end()) {
    ReadOverrides(*it, Join(pointer, "overrides"), out, path.get<std::string>());
  }
  return true;
}

void FileReader::ReadOverrides(const Json& value, const std::string& pointer, ContentObject& instance,
                               const std::string& prefab) {
  if (!ExpectObject(value, _file, pointer, _s.Errors)) return;
  for (const auto& [key, body] : value.items()) {
    const std::string at = Join(pointer, key);
    if (!ExpectObject(body, _file, at, _s.Errors)) continue;
    // The last colon splits object path from component type: "arm/hand:Light" gives "arm/hand" and
    // "Light", while "arm/hand" without a colon addresses the object's own properties.
    const size_t colon = key.rfind(':');
    const std::string path = colon == std::string::npos ? key : key.substr(0, colon);
    ContentObject* target = instance.Find(path);
    if (target == nullptr) {
      Error(at, "the prefab " + Quote(prefab) + " has no object " + Quote(path));
      continue;
    }
    if (colon == std::string::npos) {
      CheckKeys(body, OverrideObjectKeys, _file, at, _s.Errors);
      ReadProperties(body, at, *target, false);
      continue;
    }
    const std::string typeName = key.substr(colon + 1);
    const auto* type = ComponentTypes().Find(typeName);
    if (type == nullptr) {
      Error(at, "unknown component type " + Quote(typeName));
      continue;
    }
    // Takes the first component of that type, so a second one of the same type on the object is
    // not reachable by an override.
    auto component = std::find_if(target->Components.begin(), target->Components.end(),
                                  [&](const ContentComponent& c) { return c.Type == type; });
    if (component == target->Components.end()) {
      Error(at, "the object " + Quote(path.empty() ? target->Name : path) + " of " + Quote(prefab) + " has no " +
                    typeName + " component");
      continue;
    }
    // ReadComponentFields skips "type" silently, so the key has to be reported here.
    if (body.contains("type")) Error(Join(at, "type"), "an override cannot change a component's type");
    ReadComponentFields(body, at, *component);
  }
}

std::shared_ptr<const RawPrefab> FileReader::UsePrefab(const std::string& path, const std::string& pointer) {
  // The stack holds the files being read, outermost first. If a.json uses b.json and b.json uses
  // a.json, the message shows a.json -> b.json -> a.json. Such a path has no cache entry yet, as
  // that is added after its reading ends.
  if (std::find(_s.Stack.begin(), _s.Stack.end(), path) != _s.Stack.end()) {
    std::string chain;
    for (auto it = std::find(_s.Stack.begin(), _s.Stack.end(), path); it != _s.Stack.end(); ++it) {
      chain += *it + " -> ";
    }
    Error(pointer, "prefab cycle: " + chain + path);
    return nullptr;
  }
  // The cached pointer may be null, which marks a prefab whose errors were already reported; the
  // caller then drops the use without a new message.
  if (auto it = _s.Prefabs.find(path); it != _s.Prefabs.end()) return it->second;
  if (static_cast<int>(_s.Stack.size()) >= ContentLimits::MaxPrefabDepth) {
    Error(pointer, "prefabs nest deeper than " + std::to_string(ContentLimits::MaxPrefabDepth) + " levels");
    return nullptr;
  }
  std::string why;
  const auto located = _s.Root.Locate(path, &why);
  std::error_code ec;
  if (!located || !std::filesystem::is_regular_file(*located, ec)) {
    Error(pointer, "cannot use the prefab " + Quote(path) + ": " + (located ? "no such file" : why));
    return nullptr;
  }
  // The error list is shared by the whole session, so a broken file shows as growth from this
  // count, including errors from prefabs nested in it.
  const size_t before = _s.Errors.size();
  std::shared_ptr<RawPrefab> raw;
  if (const std::optional<Json> doc = ReadFile(_s.Root, path, _s.Errors)) {
    raw = std::make_shared<RawPrefab>();
    _s.Stack.push_back(path);
    // A reader of its own gives the prefab separate ids, scopes and object count, while the
    // session shares the cache, stack and errors.
    FileReader reader(_s, path);
    reader.ReadObject(*doc, "", raw->Root, true);
    _s.Stack.pop_back();
    raw->Scopes = reader.Scopes();
    raw->Objects = reader.Objects();
  }
  // A broken prefab is reported once, with its own file, however often it is used.
  if (_s.Errors.size() != before) raw = nullptr;
  // Paths refused above, before any reading, get no entry and are reported at each use.
  _s.Prefabs.emplace(path, raw);
  return raw;
}

}  // namespace Engine::ContentRead
