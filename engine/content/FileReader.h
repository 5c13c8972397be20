// Reads one scene or prefab file into content objects, prefab uses expanded
// in place. Internal to the content layer (TreeReader.cpp, PrefabUse.cpp).
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentRoot.h"
#include "engine/content/FieldJson.h"
#include "engine/content/TreeReader.h"

namespace Engine::ContentRead {

using ContentJson::Json;

// A prefab file as read for use inside another file: references still unresolved,
// its own ids in scope 0 and those of the prefabs it uses in the scopes after.
struct RawPrefab {
  ContentObject Root;
  int Scopes = 1;
  size_t Objects = 0;
};

// What the files read for one top-level file share.
struct Session {
  const ContentRoot& Root;
  AssetCache& Cache;
  ContentErrors& Errors;
  std::map<std::string, std::shared_ptr<const RawPrefab>> Prefabs;  // null: it had errors
  std::vector<std::string> Stack;                                   // files being read, outermost first
};

class FileReader {
 public:
  FileReader(Session& session, std::string file);

  int Scopes() const { return _scopes; }
  size_t Objects() const { return _objects; }

  // False when the object could not be made at all (it is left out then).
  bool ReadObject(const Json& value, const std::string& pointer, ContentObject& out, bool isRoot);

 private:
  void Error(const std::string& pointer, std::string message);
  bool CountObjects(size_t count, const std::string& pointer);
  void ReadId(const Json& value, const std::string& pointer, ContentObject& out);
  void ReadProperties(const Json& value, const std::string& pointer, ContentObject& out, bool isRoot);
  void ReadComponents(const Json& value, const std::string& pointer, ContentObject& out);
  void ReadChildren(const Json& value, const std::string& pointer, ContentObject& out);
  bool ReadComponent(const Json& value, const std::string& pointer, ContentComponent& out);
  // Every key but "type" and "enabled" names a field; a field given again (an
  // override) replaces what was there.
  void ReadComponentFields(const Json& value, const std::string& pointer, ContentComponent& out);

  bool ReadPrefabUse(const Json& value, const std::string& pointer, ContentObject& out, bool isRoot);
  // "Child/Path:TypeName" sets fields of that component; "Child/Path" (no colon)
  // sets the object's own properties. The path is from the prefab's root; an
  // empty one is the root itself.
  void ReadOverrides(const Json& value, const std::string& pointer, ContentObject& instance, const std::string& prefab);
  std::shared_ptr<const RawPrefab> UsePrefab(const std::string& path, const std::string& pointer);

  Session& _s;
  std::string _file;
  ContentJson::FieldContext _fields;
  int _scopes = 1;
  size_t _objects = 0;
  bool _tooMany = false;
  std::map<std::string, std::string> _ids;  // this file's ids -> pointer of their object
};

}  // namespace Engine::ContentRead
