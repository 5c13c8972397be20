/*
 * Reads the project's layer, scene and address tables from JSON, adding problems to the caller's
 * error list with a pointer to the place. Reading goes on past a bad entry, so one run can report
 * several. The readers differ in what they return after errors: the layer table falls back to the
 * built-in one, the scene list keeps a slot for a bad entry, and the address table leaves it out.
 */
#include "engine/content/ProjectFiles.h"

#include "engine/content/ContentJson.h"
#include "engine/content/ContentRoot.h"

namespace Engine {

using ContentJson::Describe;
using ContentJson::Join;
using ContentJson::Json;
using ContentJson::Quote;

namespace {

// On false, `why` holds the reason, either from Locate or set here. The error_code overload makes
// a failed file system query count as a missing file instead of throwing.
bool FileExists(const ContentRoot& root, const std::string& relative, std::string& why) {
  const std::optional<std::filesystem::path> path = root.Locate(relative, &why);
  if (!path) return false;
  std::error_code ec;
  if (std::filesystem::is_regular_file(*path, ec)) return true;
  why = "no such file in the content folder";
  return false;
}

// A content path that must name an existing .json file.
bool CheckFileEntry(const ContentRoot& root, const Json& value, const std::string& file, const std::string& pointer,
                    ContentErrors& errors) {
  if (!value.is_string() || !value.get_ref<const std::string&>().ends_with(".json")) {
    errors.push_back({file, pointer, "expected a content path to a .json file, got " + Describe(value)});
    return false;
  }
  std::string why;
  if (FileExists(root, value.get<std::string>(), why)) return true;
  errors.push_back({file, pointer, Quote(value.get<std::string>()) + ": " + why});
  return false;
}

void ReadLayerNames(const Json& names, const std::string& file, LayerTable& table, ContentErrors& errors) {
  const std::string pointer = "/layers";
  if (!ContentJson::ExpectObject(names, file, pointer, errors)) return;
  // A "layers" object replaces the built-in names rather than adding to them: a file that lists
  // just "5" leaves layer 0 without the name "Default".
  for (int i = 0; i < LayerTable::Count; ++i) table.SetName(i, "");
  for (const auto& [key, value] : names.items()) {
    const std::string at = Join(pointer, key);
    int layer = -1;
    try {
      size_t used = 0;
      // stoi stops at the first character that is not part of the number, so "3x" gives 3 with
      // `used` 1 against a key size of 2 and is refused. It throws on "abc" or on a number beyond
      // int, which the catch turns into -1.
      layer = std::stoi(key, &used);
      if (used != key.size()) layer = -1;
    } catch (const std::exception&) {
      layer = -1;
    }
    if (layer < 0 || layer >= LayerTable::Count) {
      errors.push_back({file, at, "expected a layer number 0 to 31 as the key, got " + Quote(key)});
      continue;
    }
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
      errors.push_back({file, at, "expected a layer name (a non-empty string), got " + Describe(value)});
      continue;
    }
    const std::string& name = value.get_ref<const std::string&>();
    // Tested before the name is set, so no two layers share a name and Find has a single answer.
    if (std::optional<int> taken = table.Find(name)) {
      errors.push_back({file, at, "the name " + Quote(name) + " is already layer " + std::to_string(*taken)});
      continue;
    }
    table.SetName(layer, name);
  }
}

}  // namespace

LayerTable ReadLayerTable(const ContentRoot& root, ContentErrors& errors) {
  const std::string file = ProjectFiles::LayersFile;
  std::string why;
  if (!FileExists(root, file, why)) return LayerTable();
  // The caller's list may already hold errors, so the check at the end looks for growth and not
  // for an empty list.
  const size_t before = errors.size();
  const std::optional<Json> doc = ContentJson::ReadFile(root, file, errors);
  if (!doc || !ContentJson::ExpectObject(*doc, file, "", errors)) return LayerTable();
  ContentJson::CheckKeys(*doc, {"layers", "excludedFromDefaultRaycast", "ignoredCollisions"}, file, "", errors);

  LayerTable table;
  // The names go in first because ReadLayer is given this table for the two sections below.
  if (auto it = doc->find("layers"); it != doc->end()) ReadLayerNames(*it, file, table, errors);

  if (auto it = doc->find("excludedFromDefaultRaycast"); it != doc->end()) {
    const std::string pointer = "/excludedFromDefaultRaycast";
    if (!it->is_array()) {
      errors.push_back({file, pointer, "expected an array of layers, got " + Describe(*it)});
    } else {
      // The list replaces the built-in exclusion, so that one is undone first: [] leaves all
      // layers in the default raycast, and [4] takes out layer 4 while layer 2 is back in.
      table.SetInDefaultRaycast(LayerTable::IgnoreRaycast, true);
      for (size_t i = 0; i < it->size(); ++i) {
        if (auto layer = ContentJson::ReadLayer((*it)[i], table, file, Join(pointer, i), errors)) {
          table.SetInDefaultRaycast(*layer, false);
        }
      }
    }
  }

  if (auto it = doc->find("ignoredCollisions"); it != doc->end()) {
    const std::string pointer = "/ignoredCollisions";
    if (!it->is_array()) {
      errors.push_back({file, pointer, "expected an array of layer pairs, got " + Describe(*it)});
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        const Json& pair = (*it)[i];
        const std::string at = Join(pointer, i);
        if (!pair.is_array() || pair.size() != 2) {
          errors.push_back({file, at, "expected a pair of layers [a, b], got " + Describe(pair)});
          continue;
        }
        // Both entries are read before either is tested, so a pair with two bad layers gets both
        // reported.
        auto a = ContentJson::ReadLayer(pair[0], table, file, Join(at, 0), errors);
        auto b = ContentJson::ReadLayer(pair[1], table, file, Join(at, 1), errors);
        if (a && b) table.SetCollides(*a, *b, false);
      }
    }
  }
  // All or nothing: a single error in the file discards the layers that were read well.
  return errors.size() == before ? table : LayerTable();
}

std::vector<std::string> ReadSceneList(const ContentRoot& root, ContentErrors& errors) {
  const std::string file = ProjectFiles::ScenesFile;
  // Unlike the other two tables, the list is not probed with FileExists first, since a missing one
  // has to end up as an error.
  const std::optional<Json> doc = ContentJson::ReadFile(root, file, errors);
  if (!doc || !ContentJson::ExpectObject(*doc, file, "", errors)) return {};
  ContentJson::CheckKeys(*doc, {"scenes"}, file, "", errors);
  auto it = doc->find("scenes");
  if (it == doc->end() || !it->is_array()) {
    errors.push_back({file, "/scenes",
                      "expected an array of scene files (index 0 the start scene), got " +
                          (it == doc->end() ? std::string("nothing") : Describe(*it))});
    return {};
  }
  std::vector<std::string> scenes;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& entry = (*it)[i];
    // The index is the scene's number, so a bad entry keeps its place.
    CheckFileEntry(root, entry, file, Join("/scenes", i), errors);
    // An entry that is not a string becomes an empty one: ["a.json", 7, "c.json"] gives "a.json",
    // "" and "c.json", so index 2 still means c.json. A string that failed the check is kept as
    // written.
    scenes.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
  }
  return scenes;
}

std::map<std::string, std::string> ReadAddressTable(const ContentRoot& root, ContentErrors& errors) {
  const std::string file = ProjectFiles::AddressesFile;
  std::string why;
  if (!FileExists(root, file, why)) return {};
  const std::optional<Json> doc = ContentJson::ReadFile(root, file, errors);
  if (!doc || !ContentJson::ExpectObject(*doc, file, "", errors)) return {};
  ContentJson::CheckKeys(*doc, {"addresses"}, file, "", errors);
  auto it = doc->find("addresses");
  if (it == doc->end()) return {};
  if (!ContentJson::ExpectObject(*it, file, "/addresses", errors)) return {};
  std::map<std::string, std::string> table;
  for (const auto& [address, target] : it->items()) {
    // A true result also proves that the target is a string, which the get below relies on. A bad
    // address is left out and the others stay.
    if (CheckFileEntry(root, target, file, Join("/addresses", address), errors)) {
      table.emplace(address, target.get<std::string>());
    }
  }
  return table;
}

}  // namespace Engine
